/*
 * Describes a sphere collider to the physics code as a ColliderShape and registers its radius for
 * reflection.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/engine/reflection.h"

namespace cl {

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

}  // namespace cl
