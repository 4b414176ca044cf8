/*
 * Keeps the Bullet objects in line with the components. sync() is the hub: it regroups collider
 * entries under records when structureDirty is set, compares each entry with its cached values,
 * then rebuilds, re-adds or teleports the records that differ. Elsewhere a change is mostly just
 * flagged (rebuild, readd, structureDirty, movePosSet) and carried out there. The body accessors
 * go through bodyRec, which runs sync() first when the body's record is out of date.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "platform/engine/data_error.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"

// The Bullet records (bodies, static colliders, triggers), how they follow the components and
// the transforms game code changes, and the body access RigidBody goes through.
namespace cl {

Rec& PhysicsWorld::Impl::newRec(RecKind kind, SceneObject& object, RigidBody* rb) {
  auto r = std::make_unique<Rec>();
  r->kind = kind;
  r->object = &object;
  r->rb = rb;
  r->index = recs.size();
  if (kind == RecKind::Body) {
    // A body needs some shape from the start, so this small sphere stands in until rebuildBody
    // makes the real one.
    r->shape = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, r->shape.get(),
                                                  btVector3(1, 1, 1));
    auto body = std::make_unique<btRigidBody>(info);
    r->body = body.get();
    r->obj = std::move(body);
  } else {
    r->obj = std::make_unique<btCollisionObject>();
  }
  // Records live on the heap, so this address stays valid while recs grows or swaps its slots.
  r->obj->setUserPointer(r.get());
  recs.push_back(std::move(r));
  return *recs.back();
}

void PhysicsWorld::Impl::removeFromWorld(Rec& r) {
  if (!r.inWorld) return;
  if (r.body)
    world.removeRigidBody(r.body);
  else
    world.removeCollisionObject(r.obj.get());
  r.inWorld = false;
}

void PhysicsWorld::Impl::addToWorld(Rec& r) {
  // The layer is later used as a shift count and table index, so it is forced into 0..31. It is
  // stored here because pairs are filtered when they form, that is, on adding.
  r.layer = std::clamp(r.object->layer(), 0, 31);
  if (r.body)
    world.addRigidBody(r.body);
  else
    world.addCollisionObject(r.obj.get());
  r.inWorld = true;
  // Makes Dispatcher::changing report the object during the coming step, so its pairs are tested
  // even if everything near it is asleep.
  r.movedStep = nextStep();
}

// Constant-time removal: the last record takes the freed slot. With five records, destroying index
// 1 moves index 4 there and sets its index to 1. The order of recs is therefore not stable, and r
// is gone on return.
void PhysicsWorld::Impl::destroyRec(Rec& r) {
  removeFromWorld(r);
  for (Entry* m : r.members) m->rec = nullptr;
  if (r.kind == RecKind::Body && r.rb) r.rb->record_ = nullptr;
  std::size_t i = r.index;
  if (i + 1 != recs.size()) {
    std::swap(recs[i], recs.back());
    recs[i]->index = i;
  }
  recs.pop_back();
}

// A body's record outlives the loss of a collider and is only marked for rebuild. A static or
// trigger record exists for its single collider and is destroyed with it.
void PhysicsWorld::Impl::detach(Entry& e) {
  Rec* r = e.rec;
  if (!r) return;
  e.rec = nullptr;
  if (r->kind == RecKind::Body) {
    std::erase(r->members, &e);
    std::erase(r->children, &e);
    r->rebuild = true;
  } else {
    r->members.clear();
    destroyRec(*r);
  }
}

// Walks from the collider's own object up through its parents and takes the first RigidBody that
// has a record. One that is not registered is passed over, so a body higher up can own the
// collider.
RigidBody* PhysicsWorld::Impl::ownerOf(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (RigidBody* rb : t->object().getComponents<RigidBody>())
      if (rb->record_) return rb;
  return nullptr;
}

// Gives each collider the record it belongs to. Under one body, a solid box joins the body's
// record, a trigger box gets its own record that rides on the body, and a plane gets a static
// record, since Bullet's plane shape is for static objects only.
void PhysicsWorld::Impl::flushStructure() {
  if (!structureDirty) return;
  structureDirty = false;
  for (auto& up : entries) {
    Entry& e = *up;
    Collider& c = *e.collider;
    RigidBody* owner = ownerOf(c);
    bool trigger = c.isTrigger;
    bool plane = c.shape().kind == ColliderShape::Kind::Plane;
    RecKind want = trigger ? RecKind::Trigger : (owner && !plane ? RecKind::Body : RecKind::Static);
    Rec* target = want == RecKind::Body ? static_cast<Rec*>(owner->record_) : nullptr;
    // An entry stays put if kind and trigger flag match and, for a body, the record is the
    // owner's, or, for a trigger, it still rides on the same owner. A static record does not
    // depend on the owner.
    bool fits =
        e.rec && e.rec->kind == want && e.trigger == trigger &&
        (want == RecKind::Body ? e.rec == target : want == RecKind::Static || e.rec->rb == owner);
    e.owner = owner;
    if (fits) continue;
    detach(e);
    e.trigger = trigger;
    if (want == RecKind::Body) {
      target->members.push_back(&e);
      target->rebuild = true;
      e.rec = target;
    } else {
      Rec& r = newRec(want, c.object(), want == RecKind::Trigger ? owner : nullptr);
      r.members.push_back(&e);
      e.rec = &r;
    }
  }
}

void PhysicsWorld::Impl::rebuild(Rec& r) {
  r.rebuild = false;
  // Leaving the world first drops Bullet's cached pairs for the object before the shapes they were
  // made for are freed. Adding it again at the end forms new ones with the current shape and
  // layer.
  removeFromWorld(r);
  r.parts.clear();
  // Triangle mesh shapes point into these meshes. Locals are destroyed in reverse order, so the
  // old shape goes before the meshes it reads.
  std::vector<std::unique_ptr<btTriangleMesh>> oldMeshes = std::move(r.meshes);
  std::unique_ptr<btCollisionShape> oldShape = std::move(r.shape);  // freed after the swap
  r.meshes.clear();
  r.children.clear();
  if (r.kind == RecKind::Body) {
    rebuildBody(r);
  } else {
    Entry& e = *r.members.front();
    refreshEntry(e);
    r.shape = makeShape(e, false, r);
    r.shapeless = !r.shape;
    if (!r.shape) r.shape = std::make_unique<btSphereShape>(0.05f);
    r.obj->setCollisionShape(r.shape.get());
    r.obj->setWorldTransform(colliderFrame(*e.collider));
    int flags = r.kind == RecKind::Trigger && r.rb ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                   : btCollisionObject::CF_STATIC_OBJECT;
    if (r.kind == RecKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.obj->setCollisionFlags(flags);
    r.obj->setFriction(e.friction);
    r.obj->setRestitution(e.bounciness);
    r.obj->forceActivationState(ISLAND_SLEEPING);  // placed by us; Bullet need not refresh it
    r.seen = r.object->transform().changeCount();
  }
  r.built = true;
  addToWorld(r);
}

void PhysicsWorld::Impl::rebuildBody(Rec& r) {
  RigidBody& rb = *r.rb;
  BodyParams old = r.params;
  bool wasBuilt = r.built;
  r.params = paramsOf(rb);
  const BodyParams& p = r.params;
  // Bullet puts a body's origin at its centre of mass, so members are placed relative to that.
  // With the object at y 2 and centerOfMass y -0.5, the frame sits at 1.5 and a collider at the
  // object's origin gets local y +0.5.
  btTransform toBody = bodyFrame(rb).inverse();
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.members.size()));
  for (Entry* m : r.members) {
    refreshEntry(*m);
    auto s = makeShape(*m, !p.kinematic, r);
    if (!s) continue;
    m->local = toBody * colliderFrame(*m->collider);
    compound->addChildShape(m->local, s.get());
    // Only members that produced a shape are listed, in the same order as the compound's child
    // shapes.
    r.children.push_back(m);
    r.parts.push_back(std::move(s));
  }
  r.shapeless = r.children.empty();
  if (r.shapeless)
    r.shape = std::make_unique<btSphereShape>(0.05f);
  else
    r.shape = std::move(compound);
  btRigidBody& b = *r.body;
  b.setCollisionShape(r.shape.get());
  // A Bullet object has one friction and one restitution, so the first child speaks for the whole
  // body.
  if (!r.children.empty()) {
    b.setFriction(r.children.front()->friction);
    b.setRestitution(r.children.front()->bounciness);
  }
  int flags = b.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  bool switched = wasBuilt && old.kinematic != p.kinematic;
  if (p.kinematic) {
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(0.0f, btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.setCollisionFlags(flags);
    float mass = p.mass;
    // Written as a negation so that NaN is caught too. Bullet treats zero mass as immovable, hence
    // the fallback to 1, reported once per record.
    if (!(mass > 0.0f)) {
      if (!r.massReported && r.rb)
        logDataError(*r.rb, "mass", "must be above 0, got " + std::to_string(mass) + "; using 1");
      r.massReported = true;
      mass = 1.0f;
    }
    // Without a shape the inertia is that of a solid sphere, 0.4 * m * r * r: for mass 1 and
    // radius 0.05, 0.001 on each axis.
    btVector3 inertia(1, 1, 1);
    if (!r.shapeless)
      r.shape->calculateLocalInertia(mass, inertia);
    else
      inertia *= mass * 0.4f * 0.05f * 0.05f;
    b.setMassProps(mass, inertia);
    // Bullet's ordinary activation calls do not clear DISABLE_DEACTIVATION, so a body released
    // from kinematic must be forced back or it would never sleep.
    if (b.getActivationState() == DISABLE_DEACTIVATION || !wasBuilt)
      b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
  }
  if (switched || p.kinematic) {
    // A freeze holds the body where it is; a release starts it from rest.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    // Bullet measures a kinematic body's velocity from its interpolation transform. Matching the
    // two keeps an old difference from being read as motion.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  b.setDamping(dampingFor(p.drag), dampingFor(p.angularDrag));
  b.setAngularFactor(
      btVector3(p.freezeX ? 0.0f : 1.0f, p.freezeY ? 0.0f : 1.0f, p.freezeZ ? 0.0f : 1.0f));
  // The flag matters as well as the value: without it, adding the body to the world would give it
  // the world's gravity again.
  if (p.gravity) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(world.getGravity());
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  b.updateInertiaTensor();
  // The centre moved though the Transform did not, so seen is set to a value that differs from the
  // change count and sync() calls teleport straight after the rebuild.
  if (p.centerOfMass != old.centerOfMass && wasBuilt) r.seen = ~0ull;  // re-place the body
}

// Places the object without implying motion: a body's interpolation transform is set too, so the
// jump does not turn into velocity. The velocity a dynamic body already has is kept.
void PhysicsWorld::Impl::teleport(Rec& r) {
  r.seen = r.object->transform().changeCount();
  r.movedStep = nextStep();
  if (r.kind == RecKind::Body) {
    btTransform t = bodyFrame(*r.rb);
    r.body->setWorldTransform(t);
    r.body->setInterpolationWorldTransform(t);
    if (!r.params.kinematic) r.body->activate(true);
  } else {
    r.obj->setWorldTransform(colliderFrame(*r.members.front()->collider));
  }
  // The world does not refresh the bounds of inactive objects by itself, so a moved one needs this
  // to be found in its new place.
  if (r.inWorld) world.updateSingleAabb(r.obj.get());
}

void PhysicsWorld::Impl::sync() {
  flushStructure();
  for (auto& up : entries) {
    Entry& e = *up;
    Collider& c = *e.collider;
    if (c.isTrigger != e.trigger) {
      // Contacts made under the old trigger setting are forgotten without an exit event, and start
      // afresh under the new one.
      dropPairs(c);
      structureDirty = true;
      continue;
    }
    if (!e.rec) continue;
    ColliderShape s = c.shape();
    // These are plain fields that do not raise the Transform's change count, so they are compared
    // before the early exit below.
    if (!s.sameGeometry(e.shape) || c.center != e.center || c.friction != e.friction ||
        c.bounciness != e.bounciness)
      e.rec->rebuild = true;
    std::uint64_t cc = c.transform().changeCount();
    if (cc == e.seen) continue;
    e.seen = cc;
    if (ownerOf(c) != e.owner) {
      structureDirty = true;
      continue;
    }
    // Scale is baked into the shape's dimensions, so it cannot be applied by moving the object.
    if (scaleOf(c) != e.scale) {
      e.rec->rebuild = true;
      continue;
    }
    // When body and child move together, the relative frame stays the same within tolerance and no
    // rebuild is needed.
    if (e.rec->kind == RecKind::Body && &c.object() != e.rec->object && !e.rec->rebuild &&
        !close(bodyFrame(*e.rec->rb).inverse() * colliderFrame(c), e.local))
      e.rec->rebuild = true;  // a child collider moved within its body
  }
  // The loop above may have found new owners or trigger settings; grouping must settle before any
  // record is rebuilt from its members.
  flushStructure();
  for (std::size_t i = 0; i < recs.size(); ++i) {
    Rec& r = *recs[i];
    if (r.kind == RecKind::Body && paramsOf(*r.rb) != r.params) r.rebuild = true;
    if (r.rebuild) {
      rebuild(r);
    } else if (std::clamp(r.object->layer(), 0, 31) != r.layer) {
      removeFromWorld(r);
      addToWorld(r);
    } else if (r.readd) {
      removeFromWorld(r);
      addToWorld(r);
    }
    r.readd = false;
    // Runs after the rebuild, which does not place a body itself. The requested move comes last,
    // so it wins over a Transform change made in the same interval.
    if (r.object->transform().changeCount() != r.seen) teleport(r);
    if (r.kind == RecKind::Body && (r.movePosSet || r.moveRotSet)) applyMove(r);
  }
}

// Carries out what moveBody stored, filling a missing position or rotation from the Transform. A
// dynamic body simply jumps. A kinematic one moves in Bullet now, and step() writes its Transform
// after the simulation.
void PhysicsWorld::Impl::applyMove(Rec& r) {
  Transform& t = r.object->transform();
  Vec3 p = r.movePosSet ? r.movePos : t.position();
  Quat q = r.moveRotSet ? r.moveRot : t.rotation();
  r.movePosSet = r.moveRotSet = false;
  btTransform target(toBt(q), toBt(p + q * r.rb->centerOfMass));
  r.movedStep = nextStep();
  // Unlike teleport(), this leaves the interpolation transform at the old pose: 0.1 units in a
  // step of 0.02 s becomes 5 units per second.
  if (r.params.kinematic) {
    // Bullet derives the velocity from the step's motion, so what is in the way gets pushed.
    r.body->setWorldTransform(target);
    r.moving = true;
    r.movePos = p;
    r.moveRot = q;
  } else {
    t.setPositionAndRotation(p, q);
    teleport(r);
  }
  if (r.inWorld) world.updateSingleAabb(r.obj.get());
}

// Returns null for an unregistered body. A stale record triggers a sync of the whole world, not
// just of this body.
Rec* PhysicsWorld::Impl::bodyRec(RigidBody& rb) {
  if (!rb.record_) return nullptr;
  Rec* r = static_cast<Rec*>(rb.record_);
  if (r->rebuild || structureDirty || paramsOf(rb) != r->params) sync();
  return static_cast<Rec*>(rb.record_);
}

// ---- body access ----

void PhysicsWorld::refreshBody(RigidBody& rb) {
  impl_->bodyRec(rb);
}

Vec3 PhysicsWorld::bodyVelocity(RigidBody& rb, bool angular) {
  Rec* r = impl_->bodyRec(rb);
  if (!r) return Vec3(0.0f);
  return toVec(angular ? r->body->getAngularVelocity() : r->body->getLinearVelocity());
}

void PhysicsWorld::setBodyVelocity(RigidBody& rb, Vec3 v, bool angular) {
  Rec* r = impl_->bodyRec(rb);
  if (!r || r->params.kinematic) return;
  if (angular)
    r->body->setAngularVelocity(toBt(v));
  else
    r->body->setLinearVelocity(toBt(v));
  r->body->activate(true);
}

void PhysicsWorld::addBodyForce(RigidBody& rb, Vec3 f, ForceMode mode, bool torque) {
  Rec* r = impl_->bodyRec(rb);
  if (!r || r->params.kinematic) return;
  btRigidBody& b = *r->body;
  btVector3 v = toBt(f);
  float mass = b.getInvMass() > 0.0f ? 1.0f / b.getInvMass() : 0.0f;
  if (!torque) {
    switch (mode) {
      case ForceMode::Force:
        b.applyCentralForce(v);
        break;
      case ForceMode::Acceleration:
        // Bullet takes forces, so the mass is multiplied in to cancel out: an acceleration of 3 on
        // mass 2 is a force of 6.
        b.applyCentralForce(v * mass);
        break;
      case ForceMode::Impulse:
        b.applyCentralImpulse(v);
        break;
      case ForceMode::VelocityChange:
        b.setLinearVelocity(b.getLinearVelocity() + v * b.getLinearFactor());
        break;
    }
  } else {
    btVector3 inertia = b.getLocalInertia();
    switch (mode) {
      case ForceMode::Force:
        b.applyTorque(v);
        break;
      case ForceMode::Acceleration:
        b.applyTorque(v * inertia);
        break;
      case ForceMode::Impulse:
        b.applyTorqueImpulse(v);
        break;
      case ForceMode::VelocityChange:
        // Setting the velocity directly bypasses the factor Bullet applies to impulses, so frozen
        // axes are masked out here.
        b.setAngularVelocity(b.getAngularVelocity() + v * b.getAngularFactor());
        break;
    }
  }
  b.activate(true);
}

// Only stores the request; the next sync() applies it. Either pointer may be null to leave that
// half alone, and a later call before the sync replaces the earlier values.
void PhysicsWorld::moveBody(RigidBody& rb, const Vec3* position, const Quat* rotation) {
  Rec* r = impl_->bodyRec(rb);
  if (!r) return;
  if (position) {
    r->movePos = *position;
    r->movePosSet = true;
  }
  if (rotation) {
    r->moveRot = glm::normalize(*rotation);
    r->moveRotSet = true;
  }
}

void PhysicsWorld::wakeBody(RigidBody& rb) {
  Rec* r = impl_->bodyRec(rb);
  if (r && !r->params.kinematic) r->body->activate(true);
}

// Unregistered and kinematic bodies report false, as they do not fall asleep.
bool PhysicsWorld::bodySleeping(RigidBody& rb) {
  Rec* r = impl_->bodyRec(rb);
  return r && !r->params.kinematic && !r->body->isActive();
}
}  // namespace cl
