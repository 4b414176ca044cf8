/*
 * Ties a collider to the engine's PhysicsWorld for as long as it is enabled, finds the body it
 * belongs to and tells whether two shapes have the same geometry. onEnable looks up the world and
 * registers; onDisable undoes both.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace cl {

bool ColliderShape::sameGeometry(const ColliderShape& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Box:
      return size == o.size;
    case Kind::Sphere:
      return radius == o.radius;
    case Kind::Capsule:
      return radius == o.radius && height == o.height && direction == o.direction;
    case Kind::Mesh:
      // Mesh data is compared by address and revision, not by content: equal copies count as
      // different, and an in-place edit shows only through a new meshRevision.
      return vertices == o.vertices && indices == o.indices && meshRevision == o.meshRevision &&
             (vertices ? vertices->size() : 0) == (o.vertices ? o.vertices->size() : 0) &&
             (indices ? indices->size() : 0) == (o.indices ? o.indices->size() : 0);
    case Kind::Plane:
      return true;
  }
  return true;
}

RigidBody* Collider::attachedRigidBody() const {
  // Starts at the collider's own object and climbs. A disabled body is passed over, so an enabled
  // one further up takes the collider.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (RigidBody* rb : t->object().getComponents<RigidBody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::onEnable() {
  world_ = engine().subsystem<PhysicsWorld>();
  if (!world_) {
    log().error(typeName() + " on " + object().path() + ": this engine has no PhysicsWorld");
    return;
  }
  world_->addCollider(*this);
}

void Collider::onDisable() {
  // Skipped when enabling found no world, or the world holds no record of this collider.
  if (world_ && entry_) world_->removeCollider(*this);
  world_ = nullptr;
}

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("friction", &Collider::friction)
      .field("bounciness", &Collider::bounciness);
}

}  // namespace cl
