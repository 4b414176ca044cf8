/*
 * Builds the scene objects that physics tests share: boxes that each carry a recorder component,
 * and a tagged ground plane.
 */
#include "physics_fixture.h"

namespace cl::test {

namespace {
// Registers the component types before installing physics, and does both in one call so that world
// can be set in the constructor's initializer list.
PhysicsWorld& installWithTypes(Engine& engine) {
  registerPhysicsTypes(engine.types());
  return installPhysics(engine);
}
}  // namespace

PhysicsTest::PhysicsTest() : world(installWithTypes(engine())) {
  engine().types().add<ContactLog>("ContactLog");
}

SceneObject* PhysicsTest::box(const std::string& name, Vec3 position, Vec3 size, Kind kind,
                              bool trigger) {
  SceneObject* o = engine().createObject(name);
  o->transform().setPosition(position);
  // A static box gets no RigidBody at all.
  if (kind != Kind::Static) o->addComponent<RigidBody>()->isKinematic = kind == Kind::Kinematic;
  auto* c = o->addComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  o->addComponent<TriggerRecorder>();
  return o;
}

SceneObject* PhysicsTest::ground() {
  SceneObject* g = engine().createObject("Ground");
  g->setTag("Terrain");
  g->addComponent<PlaneCollider>();
  return g;
}

}  // namespace cl::test
