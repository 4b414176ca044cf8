/*
 * Builds the world and the bus that the driving tests share. The constructor registers the
 * component types and installs input, UI and the vehicle package before it creates the ground, and
 * bus() then assembles a vehicle from plain objects and components.
 */
#include "vehicle_fixture.h"

#include <cmath>

#include "platform/packages/vehicle/vehicle_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/plane_collider.h"
#include "platform/ui/ui.h"

namespace cl::test {

VehicleTest::VehicleTest() {
  dt = 0.02;
  registerPhysicsTypes(engine().types());
  registerUiTypes(engine().types());
  registerVehicleTypes(engine().types());
  // Injected input lets the tests set keys and controller axes themselves, without a real device.
  input = &installInput(engine(), InputBackendKind::Injected);
  installUi(engine());
  installVehiclePackage(engine());
  engine().createObject("Ground")->addComponent<PlaneCollider>();
}

VehicleController& VehicleTest::bus(const std::string& name, Vec3 position, float mass) {
  SceneObject* root = engine().createObject(name);
  root->transform().setPosition(position);
  auto* rb = root->addComponent<RigidBody>();
  rb->mass = mass;
  SceneObject* shell = engine().createObject("Body", root);
  // The shell's underside is at 1.8 - 2.6 / 2 = 0.5 m, so only the wheels reach the ground.
  shell->transform().setLocalPosition({0.0f, 1.8f, 0.0f});
  shell->addComponent<BoxCollider>()->size = Vec3(2.5f, 2.6f, 10.0f);
  const struct {
    const char* name;
    Vec3 at;
  } wheels[] = {{"WheelFL", {-1.05f, 0.5f, 3.2f}},
                {"WheelFR", {1.05f, 0.5f, 3.2f}},
                {"WheelRL", {-1.05f, 0.5f, -3.0f}},
                {"WheelRR", {1.05f, 0.5f, -3.0f}}};
  for (const auto& w : wheels)
    engine().createObject(w.name, root)->transform().setLocalPosition(w.at);
  // The controller finds its wheels by name among the children, so these are created first.
  auto* v = root->addComponent<VehicleController>();
  v->wheelTemplate.radius = 0.5f;
  return *v;
}

float VehicleTest::heading(const VehicleController& v) {
  Vec3 f = v.transform().forward();
  // With x as the first argument, +z gives 0 and +x gives 90 degrees.
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace cl::test
