/*
 * Reports a plane shape and leaves the other shape fields at their defaults.
 */
#include "platform/physics/plane_collider.h"

namespace cl {

ColliderShape PlaneCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Plane;
  return s;
}

}  // namespace cl
