#pragma once

namespace cl {

class Engine;
class PhysicsWorld;
class TypeRegistry;

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// PlaneCollider, RigidBody and TriggerRecorder.
void registerPhysicsTypes(TypeRegistry& registry);

// Registers the types (once) and adds the engine's PhysicsWorld (once); returns the world.
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace cl
