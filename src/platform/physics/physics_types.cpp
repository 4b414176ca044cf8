/*
 * Makes the physics components known to the type registry and gives the engine its PhysicsWorld.
 */
#include "platform/physics/physics_types.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/raycast_vehicle.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/trigger_recorder.h"

namespace cl {

void registerPhysicsTypes(TypeRegistry& registry) {
  // The base goes in ahead of the five shapes that name it as their parent.
  registry.add<Collider>("Collider");
  registry.add<BoxCollider, Collider>("BoxCollider");
  registry.add<SphereCollider, Collider>("SphereCollider");
  registry.add<CapsuleCollider, Collider>("CapsuleCollider");
  registry.add<MeshCollider, Collider>("MeshCollider");
  registry.add<PlaneCollider, Collider>("PlaneCollider");
  registry.add<RigidBody>("RigidBody");
  registry.add<TriggerRecorder>("TriggerRecorder");
  registry.add<RaycastVehicle>("RaycastVehicle");
}

PhysicsWorld& installPhysics(Engine& engine) {
  // A second call returns the world already there, so colliders and bodies registered with it keep
  // their records.
  if (PhysicsWorld* w = engine.subsystem<PhysicsWorld>()) return *w;
  return engine.addSubsystem(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace cl
