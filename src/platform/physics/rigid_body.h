#pragma once

#include <array>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
inline std::array<std::string_view, 4> enumNames(ForceMode) {
  return {"Force", "Acceleration", "Impulse", "VelocityChange"};
}

// Makes its object (and the colliders on it and below it) one moving body. Kinematic bodies
// move only when game code moves them; making a body kinematic holds it where it is.
class RigidBody : public Behaviour {
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;  // per second, like air resistance
  float angularDrag = 0.05f;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  Vec3 centerOfMass{0.0f};  // offset from the object's origin, in its local space

  void setKinematic(bool kinematic);
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 w);
  // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
  // Kinematic bodies ignore forces and velocities.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Kinematic: moves there over the next step, pushing what is in the way. Dynamic: a teleport.
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);
  void wakeUp();
  bool isSleeping() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  void* record_ = nullptr;  // the world's body while registered
};

}  // namespace cl
