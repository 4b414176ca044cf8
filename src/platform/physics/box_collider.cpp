/*
 * Publishes the box's size to reflection and builds a fresh ColliderShape from it on each call.
 */
#include "platform/physics/box_collider.h"

#include "platform/engine/reflection.h"

namespace cl {

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

}  // namespace cl
