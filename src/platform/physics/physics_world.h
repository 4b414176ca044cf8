#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/subsystem.h"
#include "platform/physics/rigid_body.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace cl {

class Collider;
class Engine;
class SceneObject;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the body the collider belongs to; none when static
};

// The physics scene (Bullet underneath): y up, gravity -9.81. Steps once per engine physics
// step with that step's length, so it stands still while the time scale is 0. Before a step
// it takes over transforms that game code changed (a teleport); after it, it writes the poses
// of moving bodies back and delivers trigger and collision events.
class PhysicsWorld : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Physics; }
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  // Objects on layers a and b (0..31) pass through each other and raise no events.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layersCollide(int a, int b) const;

  // The nearest hit along `direction` within `maxDistance`, on layers in `layerMask`.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);

  std::size_t objectCount() const;   // bodies, static colliders and triggers in the simulation
  std::size_t contactCount() const;  // touching collider pairs
  std::uint64_t stepCount() const;

  void onPhysicsStep(float dt) override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class RaycastVehicle;
  // Bullet access for the raycast vehicle, which acts inside this world (raycast_vehicle.cpp).
  btDiscreteDynamicsWorld& bulletWorld();
  // The body's Bullet body, brought up to date first when `refresh`; none while unregistered.
  btRigidBody* bulletBody(RigidBody& body, bool refresh);
  // Whether a wheel ray cast from a body on `layer` stands on `object`.
  bool wheelRayHits(const btCollisionObject& object, int layer) const;
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  // Body access for RigidBody; each brings the body up to date first.
  void refreshBody(RigidBody& body);
  Vec3 bodyVelocity(RigidBody& body, bool angular);
  void setBodyVelocity(RigidBody& body, Vec3 v, bool angular);
  void addBodyForce(RigidBody& body, Vec3 f, ForceMode mode, bool torque);
  void moveBody(RigidBody& body, const Vec3* position, const Quat* rotation);
  void wakeBody(RigidBody& body);
  bool bodySleeping(RigidBody& body);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cl
