/*
 * Runs the simulation and keeps the lists of colliders and bodies. A step brings component changes
 * into Bullet, simulates, writes the poses of moved bodies back to their Transforms, and only then
 * raises contact events, so handlers see the new poses. Adding or removing a component just
 * updates the lists and sets structureDirty; regrouping waits for the next sync. Components hold
 * plain pointers to their entry or record, which are cleared on removal and when the world goes
 * away.
 */
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"

namespace cl {

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config),
      filter(collides) {
  collides.fill(kAllLayers);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet then refreshes the bounds of active objects only, which is why teleport and applyMove
  // update theirs by hand.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
}

// Takes the objects out while the Bullet world and their shapes still exist. removeCollisionObject
// also handles rigid bodies, so one call serves both.
PhysicsWorld::Impl::~Impl() {
  for (auto& r : recs)
    if (r->inWorld) world.removeCollisionObject(r->obj.get());
}

void PhysicsWorld::Impl::step(float dt) {
  sync();
  // Saved after sync and before the solver changes it, for the relative velocity that collision
  // events report.
  for (auto& r : recs)
    if (r->kind == RecKind::Body) r->velocityBefore = toVec(r->body->getLinearVelocity());
  // Must be set before steps goes up, so it equals the movedStep given to objects placed since the
  // last step.
  dispatcher.currentStep = nextStep();
  // Zero substeps makes Bullet advance by exactly dt in one go, with no leftover time carried
  // over.
  world.stepSimulation(dt, 0, dt);
  ++steps;
  for (auto& up : recs) {
    Rec& r = *up;
    if (r.kind != RecKind::Body) continue;
    if (r.moving) {
      r.moving = false;
      // Writes the requested pose itself rather than reading it back from Bullet. Recording the
      // change count keeps the next sync from taking this write for a teleport.
      r.object->transform().setPositionAndRotation(r.movePos, r.moveRot);
      r.seen = r.object->transform().changeCount();
    } else if (!r.params.kinematic && r.body->isActive()) {
      // Only a body that moved in this step touches its Transform (and what hangs below it).
      const btTransform& t = r.body->getWorldTransform();
      if (r.writtenOnce && t == r.written && r.seen == r.object->transform().changeCount())
        continue;
      r.written = t;
      r.writtenOnce = true;
      Quat q = glm::normalize(toQuat(t.getRotation()));
      // Bullet's origin is the centre of mass, so the offset comes off again: centre y 1.5 with
      // centerOfMass y 0.5 puts the object at y 1.
      r.object->transform().setPositionAndRotation(toVec(t.getOrigin()) - q * r.params.centerOfMass,
                                                   q);
      r.seen = r.object->transform().changeCount();
    }
  }
  scanContacts();
  deliverEvents();
}

// ---- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
  // Whatever is still registered forgets this world, so late disables do not reach it.
  for (auto& e : impl_->entries) {
    e->collider->entry_ = nullptr;
    e->collider->world_ = nullptr;
  }
  for (auto& r : impl_->recs)
    if (r->kind == RecKind::Body && r->rb) {
      r->rb->record_ = nullptr;
      r->rb->world_ = nullptr;
    }
}

Vec3 PhysicsWorld::gravity() const {
  return toVec(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->world.setGravity(toBt(g));
  // Bullet passes new gravity on to awake bodies only, so sleeping ones are set and woken here.
  for (auto& r : impl_->recs)
    if (r->kind == RecKind::Body && r->params.gravity) {
      r->body->setGravity(toBt(g));
      r->body->activate(true);
    }
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    impl_->engine.log().error("PhysicsWorld.ignoreLayerCollision: layers are 0..31, got " +
                              std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  // Both directions are written to keep the table symmetric: ignoring 3 and 5 clears bit 5 of
  // entry 3 and bit 3 of entry 5.
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->collides[x] &= ~(1u << y);
    else
      impl_->collides[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  for (auto& r : impl_->recs) r->readd = true;  // pairs are filtered when they form
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->collides[a] & (1u << b);
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
  // Replaces Bullet's own group filter with the caller's layer mask, and leaves out triggers
  // unless they were asked for.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Rec* r = recOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (r->shapeless || (!triggers && r->kind == RecKind::Trigger)) return false;
    return mask & (1u << r->layer);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  std::uint32_t mask;
  bool triggers;
  int child = -1;
};
}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers) {
  hit = RaycastHit{};
  float len = glm::length(direction);
  // The negated tests also reject NaN. hit has been reset by now, so a miss leaves no old result
  // in it.
  if (!(len > 1e-8f) || !(maxDistance > 0.0f) || impl_->entries.empty()) return false;
  impl_->sync();
  float reach = std::min(maxDistance, kMaxRayLength);
  // direction need not be of unit length: (0, -2, 0) with a reach of 10 ends 10 units below the
  // origin.
  btVector3 from = toBt(origin), to = toBt(origin + direction / len * reach);
  RayCallback cb(from, to, layerMask, hitTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const Rec* r = recOf(cb.m_collisionObject);
  const Entry* e = r->memberFor(cb.child);
  hit.point = toVec(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
  // The fraction is along the shortened ray, so it is scaled by reach, not maxDistance: 0.25 of 10
  // is 2.5.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.collider = e ? e->collider : nullptr;
  hit.rigidBody = r->bodyComponent();
  return true;
}

std::size_t PhysicsWorld::objectCount() const {
  std::size_t n = 0;
  for (auto& r : impl_->recs) n += r->inWorld ? 1 : 0;
  return n;
}
std::size_t PhysicsWorld::contactCount() const {
  return impl_->touching.size();
}
std::uint64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

void PhysicsWorld::onPhysicsStep(float dt) {
  if (impl_->recs.empty() && impl_->entries.empty() && impl_->touching.empty()) {
    // The count goes up on idle steps too, so stepCount() does not stall in an empty world.
    ++impl_->steps;  // nothing to simulate
    return;
  }
  impl_->step(dt);
}

// ---- registration ----

void PhysicsWorld::addCollider(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<Entry>();
  e->collider = &c;
  e->index = impl_->entries.size();
  c.entry_ = e.get();
  impl_->entries.push_back(std::move(e));
  impl_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
  auto* e = static_cast<Entry*>(c.entry_);
  if (!e) return;
  // Pairs go first, since they hold pointers to the collider and waking the other side needs its
  // record. Then the entry leaves its record, and the last entry takes its slot in the list.
  impl_->dropPairs(c);
  impl_->detach(*e);
  c.entry_ = nullptr;
  auto& list = impl_->entries;
  std::size_t i = e->index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

void PhysicsWorld::addBody(RigidBody& rb) {
  if (rb.record_) return;
  Rec& r = impl_->newRec(RecKind::Body, rb.object(), &rb);
  rb.record_ = &r;
  impl_->structureDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
  auto* r = static_cast<Rec*>(rb.record_);
  if (!r) return;
  // The body's colliders are left without a record; the flag set below makes flushStructure find
  // them a new one, perhaps under a body higher up.
  for (Entry* m : r->members) m->rec = nullptr;
  r->members.clear();
  r->children.clear();
  // Triggers riding on it become static ones.
  for (auto& other : impl_->recs)
    if (other->kind == RecKind::Trigger && other->rb == &rb) other->rb = nullptr;
  impl_->destroyRec(*r);
  impl_->structureDirty = true;
}

// ---- raycast vehicle access ----

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return impl_->world;
}

btRigidBody* PhysicsWorld::bulletBody(RigidBody& rb, bool refresh) {
  // Without refresh the record is used as it stands and no sync runs.
  Rec* r = refresh ? impl_->bodyRec(rb) : static_cast<Rec*>(rb.record_);
  return r ? r->body : nullptr;
}

bool PhysicsWorld::wheelRayHits(const btCollisionObject& object, int layer) const {
  const Rec* r = recOf(&object);
  if (!r || r->shapeless || r->kind == RecKind::Trigger) return false;
  // The layer is clamped as in addToWorld, since layersCollide would answer false for one out of
  // range.
  return layersCollide(std::clamp(layer, 0, 31), r->layer);
}

}  // namespace cl
