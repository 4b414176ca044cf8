#pragma once

namespace cl {

class Engine;
class PhysicsWorld;
class TypeRegistry;

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// PlaneCollider, RigidBody, TriggerRecorder and RaycastVehicle.
void registerPhysicsTypes(TypeRegistry& registry);

// Adds the engine's PhysicsWorld (once); returns the world.
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace cl
