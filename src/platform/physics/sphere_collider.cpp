/*
 * Describes the sphere by its kind and its current radius.
 */
#include "platform/physics/sphere_collider.h"

namespace cl {

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

}  // namespace cl
