/*
 * Copies the capsule's three measures into a shape, leaving the box and mesh fields at their
 * defaults.
 */
#include "platform/physics/capsule_collider.h"

namespace cl {

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace cl
