#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

class PhysicsWorld;
class RigidBody;

// A collider's geometry in its object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh, Plane };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};                              // box
  float radius = 0.5f;                          // sphere, capsule
  float height = 2.0f;                          // capsule, end to end
  int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* indices = nullptr;
  std::uint64_t meshRevision = 0;

  bool sameGeometry(const ColliderShape& o) const;
};

// The shape of an object for physics. Without a RigidBody on its object or a parent it is
// static; under one it is part of that body. Triggers report overlaps and never push.
class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vec3 center{0.0f};  // offset in the object's local space
  float friction = 0.6f;
  float bounciness = 0.0f;

  // The nearest enabled RigidBody on this object or a parent; none for a static collider.
  RigidBody* attachedRigidBody() const;
  virtual ColliderShape shape() const = 0;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Collider>& t);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  void* entry_ = nullptr;  // the world's record of this collider while registered
};

}  // namespace cl
