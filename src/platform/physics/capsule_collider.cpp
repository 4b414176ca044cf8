/*
 * Publishes the capsule's three fields to reflection and copies their current values into a new
 * ColliderShape, so an edit shows at the next shape() call.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/engine/reflection.h"

namespace cl {

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace cl
