/*
 * Limits Bullet's collision work and turns its results into events. PairFilter rules on a pair
 * when it forms, and Dispatcher skips known pairs whose sides are both at rest. After each step,
 * scanContacts reduces the contact points to one per collider pair, compares them with the
 * touching set and queues what began or ended. deliverEvents then calls the behaviours; these may
 * disable or destroy either side, so liveness is checked again between calls.
 */
#include <btBulletDynamicsCommon.h>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world_impl.h"

// Which pairs Bullet tests, the contacts each step finds, and the trigger and collision events
// they raise, delivered to the behaviours of both sides.
namespace cl {

Dispatcher::Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&Dispatcher::nearCallback);
}

// Bullet's default also refuses two inactive objects. Static and trigger objects are put to sleep
// on purpose here, so the question of rest is left to changing().
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return a->checkCollideWith(b) && b->checkCollideWith(a);
}

// True for an object placed, moved or added for this step, and for an awake dynamic body. A
// kinematic body counts only through movedStep.
bool Dispatcher::changing(const btCollisionObject* o) const {
  if (recOf(o)->movedStep == currentStep) return true;
  return !o->isStaticOrKinematicObject() && o->isActive();
}

void Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                              const btDispatcherInfo& info) {
  auto& self = static_cast<Dispatcher&>(d);
  // A pair without an algorithm has not been tested yet and must go through even if both sides
  // rest. Skipping a known pair leaves its contact points as they were, so a resting touch does
  // not end.
  if (pair.m_algorithm) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!self.changing(a) && !self.changing(b)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Rec* a = recOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Rec* b = recOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (a == b || a->shapeless || b->shapeless) return false;
  // One bit per layer: for layers 3 and 5 this tests bit 5 of entry 3. One direction is enough
  // because ignoreLayerCollision writes both.
  if (!(collides_[a->layer] & (1u << b->layer))) return false;
  bool ta = a->kind == RecKind::Trigger, tb = b->kind == RecKind::Trigger;
  if (ta && tb) return false;
  RigidBody* ba = a->bodyComponent();
  if (ba && ba == b->bodyComponent()) return false;  // parts of one body
  // Two fixed solids are not paired, but a trigger still is with a fixed collider.
  if (!ta && !tb && a->fixed() && b->fixed()) return false;
  return true;
}

namespace {

bool listening(const Collider& c) {
  return c.isActiveAndEnabled() && !c.object().destroyRequested();
}

// Every enabled behaviour of the collider's object, then of its body's object, while both
// sides are still live: an earlier handler may have switched either off.
template <class Fn>
void forEachReceiver(Collider& self, Collider& other, Fn&& fn) {
  auto visit = [&](SceneObject& o) {
    // A copy, so handlers that add or remove components do not disturb the loop.
    auto snapshot = o.components();
    for (auto& comp : snapshot) {
      if (!listening(self) || !listening(other)) return;
      auto* b = dynamic_cast<Behaviour*>(comp.get());
      if (b && b->isActiveAndEnabled() && !b->destroyRequested()) fn(*b);
    }
  };
  if (!listening(self) || !listening(other)) return;
  SceneObject& own = self.object();
  RigidBody* rb = self.attachedRigidBody();
  visit(own);
  if (rb && &rb->object() != &own) visit(rb->object());
}

void deliverTrigger(Collider& self, Collider& other, bool enter) {
  forEachReceiver(self, other, [&](Behaviour& b) {
    if (enter)
      b.onTriggerEnter(other);
    else
      b.onTriggerExit(other);
  });
}

void deliverCollision(Collider& self, Collider& other, Vec3 point, Vec3 normal, Vec3 relative) {
  Collision c;
  c.collider = &other;
  c.object = &other.object();
  c.rigidBody = other.attachedRigidBody();
  c.point = point;
  c.normal = normal;
  c.relativeVelocity = relative;
  forEachReceiver(self, other, [&](Behaviour& b) { b.onCollision(c); });
}

}  // namespace

// Forgets the collider's touches without queuing an exit event. It must run while the collider
// still exists, since the keys hold plain pointers to it.
void PhysicsWorld::Impl::dropPairs(Collider& c) {
  for (auto it = touching.begin(); it != touching.end();) {
    if (it->first.a == &c || it->first.b == &c) {
      Collider* other = it->first.a == &c ? it->first.b : it->first.a;
      if (auto* e = static_cast<Entry*>(other->entry_);
          e && e->rec && e->rec->body && !e->rec->params.kinematic)
        e->rec->body->activate(true);  // what rested on it must notice it is gone
      it = touching.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsWorld::Impl::scanContacts() {
  contacts.clear();
  const std::uint64_t stamp = steps;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    Rec* ra = recOf(m->getBody0());
    Rec* rb = recOf(m->getBody1());
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Entry* ea = ra->memberFor(pt.m_index0);
      Entry* eb = rb->memberFor(pt.m_index1);
      if (!ea || !eb || ea == eb) continue;
      PairKey key = keyOf(ea->collider, eb->collider);
      float d = pt.getDistance();
      Contact& c = contacts[key];
      // A stamp of steps + 1 marks a contact already filled in this scan, and only then does
      // distance decide. Points at 0.01, -0.02 and 0 leave the second, the deepest.
      if (c.stamp == stamp + 1 && d >= c.distance) continue;
      bool aFirst = key.a == ea->collider;
      Vec3 normal = toVec(pt.m_normalWorldOnB);  // from body1 towards body0
      c.stamp = stamp + 1;
      c.distance = d;
      c.point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
      // Flipped where needed so that the stored normal points towards key.a, whichever side Bullet
      // called body0.
      c.normal = aFirst ? normal : -normal;
      c.recA = aFirst ? ra : rb;
      c.recB = aFirst ? rb : ra;
      c.trigger = ra->kind == RecKind::Trigger || rb->kind == RecKind::Trigger;
    }
  }
  for (auto& [key, c] : contacts) {
    auto it = touching.find(key);
    if (it != touching.end()) {
      it->second.stamp = stamp;
      continue;
    }
    // A touch starts only once the colliders are this close, but one already under way lasts as
    // long as Bullet reports any point. The gap between the two keeps it from flickering on and
    // off.
    if (c.distance > kStartDistance) continue;
    touching.emplace(key, Touch{c.trigger, stamp});
    ContactEvent ev{c.trigger ? ContactEventKind::Enter : ContactEventKind::Collision, key.a,
                    key.b};
    ev.point = c.point;
    ev.normalA = c.normal;
    // The step has already changed the velocities by now, so events carry those saved before it.
    // Whatever is not a body counts as standing still.
    ev.velocityA = c.recA->kind == RecKind::Body ? c.recA->velocityBefore : Vec3(0.0f);
    ev.velocityB = c.recB->kind == RecKind::Body ? c.recB->velocityBefore : Vec3(0.0f);
    events.push_back(std::move(ev));
  }
  for (auto it = touching.begin(); it != touching.end();) {
    // A touch not stamped in this scan has ended. Only trigger pairs report that; solid ones are
    // just erased.
    if (it->second.stamp == stamp) {
      ++it;
      continue;
    }
    if (it->second.trigger)
      events.push_back(ContactEvent{ContactEventKind::Exit, it->first.a, it->first.b});
    it = touching.erase(it);
  }
}

void PhysicsWorld::Impl::deliverEvents() {
  std::vector<ContactEvent> batch;
  // Empties the queue before any handler runs, so an event queued meanwhile does not change the
  // batch being walked.
  batch.swap(events);
  for (const ContactEvent& ev : batch) {
    Collider* a = ev.a.get();
    Collider* b = ev.b.get();
    if (!a || !b) continue;
    if (ev.kind == ContactEventKind::Collision) {
      // Velocity is the other side's minus the receiver's own, and the normal points towards the
      // receiver. If a moves at 5 along x and b stands still, a gets -5 and b gets +5.
      deliverCollision(*a, *b, ev.point, ev.normalA, ev.velocityB - ev.velocityA);
      // The first delivery may have destroyed either collider, so both are fetched again.
      if ((b = ev.b.get()) && (a = ev.a.get()))
        deliverCollision(*b, *a, ev.point, -ev.normalA, ev.velocityA - ev.velocityB);
      continue;
    }
    // The collider that moved in hears first, then the volume.
    Collider* volume = a->isTrigger ? a : b;
    Collider* mover = volume == a ? b : a;
    // Plain pointers could dangle after the first delivery; these references tell whether both
    // sides are still there for the second.
    Ref<Collider> volumeRef(volume), moverRef(mover);
    deliverTrigger(*mover, *volume, ev.kind == ContactEventKind::Enter);
    if (volumeRef && moverRef)
      deliverTrigger(*volumeRef, *moverRef, ev.kind == ContactEventKind::Enter);
  }
}

}  // namespace cl
