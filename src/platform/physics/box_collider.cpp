/*
 * Describes the box by its kind and size, leaving the other shape fields at their defaults.
 */
#include "platform/physics/box_collider.h"

namespace cl {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

}  // namespace cl
