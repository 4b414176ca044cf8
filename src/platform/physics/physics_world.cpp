#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/data_error.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace cl {
namespace {

btVector3 toBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 toVec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
btQuaternion toBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat toQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

// A contact starts only once the shapes really meet; it lasts while Bullet keeps the manifold
// (until they are a breaking threshold apart), so resting contacts do not flicker.
constexpr float kStartDistance = 1e-3f;
constexpr float kMinExtent = 1e-4f;
constexpr float kMaxRayLength = 1e6f;

// Bullet damps by (1 - d)^dt; this keeps `drag` meaning "per second" like an air resistance.
float dampingFor(float drag) {
  return 1.0f - std::exp(-std::max(drag, 0.0f));
}

struct Rec;

// A registered collider and what the world last built from it.
struct Entry {
  Collider* collider = nullptr;
  Rec* rec = nullptr;
  std::size_t index = 0;
  RigidBody* owner = nullptr;
  bool trigger = false;
  ColliderShape shape;
  Vec3 center{0.0f};
  float friction = 0.0f;
  float bounciness = 0.0f;
  Vec3 scale{1.0f};
  std::uint64_t seen = ~0ull;
  btTransform local = btTransform::getIdentity();  // in the body's frame, for compound members
};

enum class RecKind { Body, Static, Trigger };

struct BodyParams {
  float mass = 1.0f;
  bool kinematic = false;
  bool gravity = true;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  bool freezeX = false, freezeY = false, freezeZ = false;
  Vec3 centerOfMass{0.0f};
  bool operator==(const BodyParams&) const = default;
};

BodyParams paramsOf(const RigidBody& rb) {
  BodyParams p;
  p.mass = rb.mass;
  p.kinematic = rb.isKinematic;
  p.gravity = rb.useGravity;
  p.drag = rb.drag;
  p.angularDrag = rb.angularDrag;
  p.freezeX = rb.freezeRotationX;
  p.freezeY = rb.freezeRotationY;
  p.freezeZ = rb.freezeRotationZ;
  p.centerOfMass = rb.centerOfMass;
  return p;
}

// One Bullet collision object: a RigidBody with the compound of its colliders, a static
// collider, or a trigger (static, or riding on a body).
struct Rec {
  RecKind kind = RecKind::Static;
  RigidBody* rb = nullptr;        // Body: the component; Trigger: the body it rides on
  SceneObject* object = nullptr;  // whose transform places it
  std::vector<Entry*> members;
  std::vector<Entry*> children;  // compound child index -> member
  std::unique_ptr<btCollisionObject> obj;
  btRigidBody* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::size_t index = 0;
  std::uint64_t seen = ~0ull;
  std::uint64_t movedStep = 0;
  int layer = 0;
  bool inWorld = false;
  bool rebuild = true;
  bool readd = false;
  bool shapeless = true;
  bool built = false;
  BodyParams params;
  bool massReported = false;
  Vec3 velocityBefore{0.0f};
  bool movePosSet = false, moveRotSet = false, moving = false;
  Vec3 movePos{0.0f};
  Quat moveRot = identityQuat();

  bool fixed() const {
    return kind == RecKind::Static || (kind == RecKind::Body && params.kinematic);
  }
  RigidBody* bodyComponent() const { return kind == RecKind::Static ? nullptr : rb; }
  Entry* memberFor(int child) const {
    if (kind != RecKind::Body) return members.empty() ? nullptr : members.front();
    if (child >= 0 && child < static_cast<int>(children.size())) return children[child];
    return children.size() == 1 ? children.front() : nullptr;
  }
};

Rec* recOf(const btCollisionObject* o) {
  return static_cast<Rec*>(o->getUserPointer());
}

struct PairKey {
  Collider* a;
  Collider* b;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    auto h = std::hash<const void*>();
    return h(k.a) * 31u ^ h(k.b);
  }
};
PairKey keyOf(Collider* x, Collider* y) {
  return std::less<Collider*>()(x, y) ? PairKey{x, y} : PairKey{y, x};
}

struct Touch {
  bool trigger = false;
  std::uint64_t stamp = 0;
};

// What this step's manifolds say about one collider pair; `normal` points towards `key.a`.
struct Contact {
  float distance = 0.0f;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Rec* recA = nullptr;
  Rec* recB = nullptr;
  bool trigger = false;
  std::uint64_t stamp = 0;
};

enum class EventKind { Enter, Exit, Collision };
struct Event {
  EventKind kind;
  Ref<Collider> a, b;
  Vec3 point{0.0f};
  Vec3 normalA{0.0f};  // towards a
  Vec3 velocityA{0.0f}, velocityB{0.0f};
};

// Pairs whose two sides both stood still keep last step's contacts instead of being tested
// again: hundreds of static trigger volumes cost nothing while nothing moves through them.
class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&Dispatcher::nearCallback);
  }
  // Static triggers must meet static and kinematic colliders, which Bullet skips as inactive.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
  std::uint64_t currentStep = 0;

 private:
  bool changing(const btCollisionObject* o) const {
    if (recOf(o)->movedStep == currentStep) return true;
    return !o->isStaticOrKinematicObject() && o->isActive();
  }
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                           const btDispatcherInfo& info) {
    auto& self = static_cast<Dispatcher&>(d);
    if (pair.m_algorithm) {
      auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (!self.changing(a) && !self.changing(b)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
  }
};

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const std::array<std::uint32_t, 32>& collides) : collides_(collides) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Rec* a = recOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Rec* b = recOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a == b || a->shapeless || b->shapeless) return false;
    if (!(collides_[a->layer] & (1u << b->layer))) return false;
    bool ta = a->kind == RecKind::Trigger, tb = b->kind == RecKind::Trigger;
    if (ta && tb) return false;
    RigidBody* ba = a->bodyComponent();
    if (ba && ba == b->bodyComponent()) return false;  // parts of one body
    if (!ta && !tb && a->fixed() && b->fixed()) return false;
    return true;
  }

 private:
  const std::array<std::uint32_t, 32>& collides_;
};

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e)
      : engine(e),
        dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config),
        filter(collides) {
    collides.fill(kAllLayers);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }
  ~Impl() {
    for (auto& r : recs)
      if (r->inWorld) world.removeCollisionObject(r->obj.get());
  }

  Engine& engine;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::array<std::uint32_t, 32> collides{};
  PairFilter filter;

  std::vector<std::unique_ptr<Entry>> entries;
  std::vector<std::unique_ptr<Rec>> recs;
  bool structureDirty = false;
  std::uint64_t steps = 0;
  std::unordered_map<PairKey, Touch, PairKeyHash> touching;
  std::unordered_map<PairKey, Contact, PairKeyHash> contacts;
  std::vector<Event> events;

  std::uint64_t nextStep() const { return steps + 1; }

  // ---- geometry ----

  static Vec3 scaleOf(const Collider& c) {
    return glm::max(glm::abs(c.transform().lossyScale()), Vec3(kMinExtent));
  }
  static btTransform colliderFrame(const Collider& c) {
    const Transform& t = c.transform();
    Quat q = t.rotation();
    Vec3 p = t.position() + q * (c.center * t.lossyScale());
    return btTransform(toBt(q), toBt(p));
  }
  static btTransform bodyFrame(const RigidBody& rb) {
    const Transform& t = rb.transform();
    Quat q = t.rotation();
    return btTransform(toBt(q), toBt(t.position() + q * rb.centerOfMass));
  }
  static bool close(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < eps;
  }

  void refreshEntry(Entry& e) {
    Collider& c = *e.collider;
    e.shape = c.shape();
    e.center = c.center;
    e.friction = c.friction;
    e.bounciness = c.bounciness;
    e.scale = scaleOf(c);
    e.seen = c.transform().changeCount();
  }

  // The scaled shape of one collider, without its placement; none (and an error line) when the
  // data cannot make one.
  std::unique_ptr<btCollisionShape> makeShape(Entry& e, bool dynamicBody, Rec& r) {
    const ColliderShape& s = e.shape;
    const Vec3 sc = e.scale;
    switch (s.kind) {
      case ColliderShape::Kind::Box: {
        Vec3 half = glm::max(glm::abs(s.size) * 0.5f * sc, Vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(toBt(half));
        box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
        return box;
      }
      case ColliderShape::Kind::Sphere: {
        float radius = std::max(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}), kMinExtent);
        return std::make_unique<btSphereShape>(radius);
      }
      case ColliderShape::Kind::Capsule: {
        int axis = s.direction;
        if (axis < 0 || axis > 2) {
          logDataError(*e.collider, "direction",
                       std::to_string(axis) + " is not 0, 1 or 2; using 1");
          axis = 1;
        }
        float radial = axis == 0   ? std::max(sc.y, sc.z)
                       : axis == 1 ? std::max(sc.x, sc.z)
                                   : std::max(sc.x, sc.y);
        float radius = std::max(std::abs(s.radius) * radial, kMinExtent);
        float length = std::max(std::abs(s.height) * sc[axis] - 2.0f * radius, 0.0f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
        return std::make_unique<btCapsuleShape>(radius, length);
      }
      case ColliderShape::Kind::Mesh:
        return makeMesh(e, dynamicBody, r);
      case ColliderShape::Kind::Plane:
        return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
    }
    return nullptr;
  }

  std::unique_ptr<btCollisionShape> makeMesh(Entry& e, bool dynamicBody, Rec& r) {
    static const std::vector<Vec3> noVertices;
    static const std::vector<int> noIndices;
    const auto& v = e.shape.vertices ? *e.shape.vertices : noVertices;
    const auto& idx = e.shape.indices ? *e.shape.indices : noIndices;
    if (idx.empty() || idx.size() % 3 != 0) {
      logDataError(*e.collider, "indices",
                   "needs three per triangle, got " + std::to_string(idx.size()));
      return nullptr;
    }
    for (std::size_t i = 0; i < idx.size(); ++i)
      if (idx[i] < 0 || static_cast<std::size_t>(idx[i]) >= v.size()) {
        logDataError(*e.collider, "indices",
                     "index " + std::to_string(idx[i]) + " at " + std::to_string(i) +
                         " is outside " + std::to_string(v.size()) + " vertices");
        return nullptr;
      }
    if (dynamicBody) {
      auto hull = std::make_unique<btConvexHullShape>();
      for (const Vec3& p : v) hull->addPoint(toBt(p * e.scale), false);
      hull->recalcLocalAabb();
      return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < idx.size(); i += 3)
      mesh->addTriangle(toBt(v[idx[i]] * e.scale), toBt(v[idx[i + 1]] * e.scale),
                        toBt(v[idx[i + 2]] * e.scale));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    r.meshes.push_back(std::move(mesh));
    return shape;
  }

  // ---- records ----

  Rec& newRec(RecKind kind, SceneObject& object, RigidBody* rb) {
    auto r = std::make_unique<Rec>();
    r->kind = kind;
    r->object = &object;
    r->rb = rb;
    r->index = recs.size();
    if (kind == RecKind::Body) {
      r->shape = std::make_unique<btSphereShape>(0.05f);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, r->shape.get(),
                                                    btVector3(1, 1, 1));
      auto body = std::make_unique<btRigidBody>(info);
      r->body = body.get();
      r->obj = std::move(body);
    } else {
      r->obj = std::make_unique<btCollisionObject>();
    }
    r->obj->setUserPointer(r.get());
    recs.push_back(std::move(r));
    return *recs.back();
  }

  void removeFromWorld(Rec& r) {
    if (!r.inWorld) return;
    if (r.body)
      world.removeRigidBody(r.body);
    else
      world.removeCollisionObject(r.obj.get());
    r.inWorld = false;
  }

  void addToWorld(Rec& r) {
    r.layer = std::clamp(r.object->layer(), 0, 31);
    if (r.body)
      world.addRigidBody(r.body);
    else
      world.addCollisionObject(r.obj.get());
    r.inWorld = true;
    r.movedStep = nextStep();
  }

  void destroyRec(Rec& r) {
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

  void detach(Entry& e) {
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

  RigidBody* ownerOf(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (RigidBody* rb : t->object().getComponents<RigidBody>())
        if (rb->record_) return rb;
    return nullptr;
  }

  // Puts every collider into the record it belongs to now (after enables, disables, reparenting).
  void flushStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    for (auto& up : entries) {
      Entry& e = *up;
      Collider& c = *e.collider;
      RigidBody* owner = ownerOf(c);
      bool trigger = c.isTrigger;
      bool plane = c.shape().kind == ColliderShape::Kind::Plane;
      RecKind want =
          trigger ? RecKind::Trigger : (owner && !plane ? RecKind::Body : RecKind::Static);
      Rec* target = want == RecKind::Body ? static_cast<Rec*>(owner->record_) : nullptr;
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

  void rebuild(Rec& r) {
    r.rebuild = false;
    removeFromWorld(r);
    r.parts.clear();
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

  void rebuildBody(Rec& r) {
    RigidBody& rb = *r.rb;
    BodyParams old = r.params;
    bool wasBuilt = r.built;
    r.params = paramsOf(rb);
    const BodyParams& p = r.params;
    btTransform toBody = bodyFrame(rb).inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.members.size()));
    for (Entry* m : r.members) {
      refreshEntry(*m);
      auto s = makeShape(*m, !p.kinematic, r);
      if (!s) continue;
      m->local = toBody * colliderFrame(*m->collider);
      compound->addChildShape(m->local, s.get());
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
      if (!(mass > 0.0f)) {
        if (!r.massReported && r.rb)
          logDataError(*r.rb, "mass", "must be above 0, got " + std::to_string(mass) + "; using 1");
        r.massReported = true;
        mass = 1.0f;
      }
      btVector3 inertia(1, 1, 1);
      if (!r.shapeless)
        r.shape->calculateLocalInertia(mass, inertia);
      else
        inertia *= mass * 0.4f * 0.05f * 0.05f;
      b.setMassProps(mass, inertia);
      if (b.getActivationState() == DISABLE_DEACTIVATION || !wasBuilt)
        b.forceActivationState(ACTIVE_TAG);
      b.activate(true);
    }
    if (switched || p.kinematic) {
      // A freeze holds the body where it is; a release starts it from rest.
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.clearForces();
      b.setInterpolationWorldTransform(b.getWorldTransform());
      b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
      b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    b.setDamping(dampingFor(p.drag), dampingFor(p.angularDrag));
    b.setAngularFactor(
        btVector3(p.freezeX ? 0.0f : 1.0f, p.freezeY ? 0.0f : 1.0f, p.freezeZ ? 0.0f : 1.0f));
    if (p.gravity) {
      b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      b.setGravity(world.getGravity());
    } else {
      b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.setGravity(btVector3(0, 0, 0));
    }
    b.updateInertiaTensor();
    if (p.centerOfMass != old.centerOfMass && wasBuilt) r.seen = ~0ull;  // re-place the body
  }

  void teleport(Rec& r) {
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
    if (r.inWorld) world.updateSingleAabb(r.obj.get());
  }

  // Brings Bullet up to date with the components and the transforms game code changed.
  void sync() {
    flushStructure();
    for (auto& up : entries) {
      Entry& e = *up;
      Collider& c = *e.collider;
      if (c.isTrigger != e.trigger) {
        dropPairs(c);
        structureDirty = true;
        continue;
      }
      if (!e.rec) continue;
      ColliderShape s = c.shape();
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
      if (scaleOf(c) != e.scale) {
        e.rec->rebuild = true;
        continue;
      }
      if (e.rec->kind == RecKind::Body && &c.object() != e.rec->object && !e.rec->rebuild &&
          !close(bodyFrame(*e.rec->rb).inverse() * colliderFrame(c), e.local))
        e.rec->rebuild = true;  // a child collider moved within its body
    }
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
      if (r.object->transform().changeCount() != r.seen) teleport(r);
      if (r.kind == RecKind::Body && (r.movePosSet || r.moveRotSet)) applyMove(r);
    }
  }

  void applyMove(Rec& r) {
    Transform& t = r.object->transform();
    Vec3 p = r.movePosSet ? r.movePos : t.position();
    Quat q = r.moveRotSet ? r.moveRot : t.rotation();
    r.movePosSet = r.moveRotSet = false;
    btTransform target(toBt(q), toBt(p + q * r.rb->centerOfMass));
    r.movedStep = nextStep();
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

  // ---- contacts and events ----

  void dropPairs(Collider& c) {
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

  void scanContacts() {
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
        if (c.stamp == stamp + 1 && d >= c.distance) continue;
        bool aFirst = key.a == ea->collider;
        Vec3 normal = toVec(pt.m_normalWorldOnB);  // from body1 towards body0
        c.stamp = stamp + 1;
        c.distance = d;
        c.point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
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
      if (c.distance > kStartDistance) continue;
      touching.emplace(key, Touch{c.trigger, stamp});
      Event ev{c.trigger ? EventKind::Enter : EventKind::Collision, key.a, key.b};
      ev.point = c.point;
      ev.normalA = c.normal;
      ev.velocityA = c.recA->kind == RecKind::Body ? c.recA->velocityBefore : Vec3(0.0f);
      ev.velocityB = c.recB->kind == RecKind::Body ? c.recB->velocityBefore : Vec3(0.0f);
      events.push_back(std::move(ev));
    }
    for (auto it = touching.begin(); it != touching.end();) {
      if (it->second.stamp == stamp) {
        ++it;
        continue;
      }
      if (it->second.trigger) events.push_back(Event{EventKind::Exit, it->first.a, it->first.b});
      it = touching.erase(it);
    }
  }

  static bool listening(const Collider& c) {
    return c.isActiveAndEnabled() && !c.object().destroyRequested();
  }

  // Every enabled behaviour of the collider's object, then of its body's object, while both
  // sides are still live: an earlier handler may have switched either off.
  template <class Fn>
  static void forEachReceiver(Collider& self, Collider& other, Fn&& fn) {
    auto visit = [&](SceneObject& o) {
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

  static void deliverTrigger(Collider& self, Collider& other, bool enter) {
    forEachReceiver(self, other, [&](Behaviour& b) {
      if (enter)
        b.onTriggerEnter(other);
      else
        b.onTriggerExit(other);
    });
  }

  static void deliverCollision(Collider& self, Collider& other, Vec3 point, Vec3 normal,
                               Vec3 relative) {
    Collision c;
    c.collider = &other;
    c.object = &other.object();
    c.rigidBody = other.attachedRigidBody();
    c.point = point;
    c.normal = normal;
    c.relativeVelocity = relative;
    forEachReceiver(self, other, [&](Behaviour& b) { b.onCollision(c); });
  }

  void deliverEvents() {
    std::vector<Event> batch;
    batch.swap(events);
    for (const Event& ev : batch) {
      Collider* a = ev.a.get();
      Collider* b = ev.b.get();
      if (!a || !b) continue;
      if (ev.kind == EventKind::Collision) {
        deliverCollision(*a, *b, ev.point, ev.normalA, ev.velocityB - ev.velocityA);
        if ((b = ev.b.get()) && (a = ev.a.get()))
          deliverCollision(*b, *a, ev.point, -ev.normalA, ev.velocityA - ev.velocityB);
        continue;
      }
      // The collider that moved in hears first, then the volume.
      Collider* volume = a->isTrigger ? a : b;
      Collider* mover = volume == a ? b : a;
      Ref<Collider> volumeRef(volume), moverRef(mover);
      deliverTrigger(*mover, *volume, ev.kind == EventKind::Enter);
      if (volumeRef && moverRef) deliverTrigger(*volumeRef, *moverRef, ev.kind == EventKind::Enter);
    }
  }

  void step(float dt) {
    sync();
    for (auto& r : recs)
      if (r->kind == RecKind::Body) r->velocityBefore = toVec(r->body->getLinearVelocity());
    dispatcher.currentStep = nextStep();
    world.stepSimulation(dt, 0, dt);
    ++steps;
    for (auto& up : recs) {
      Rec& r = *up;
      if (r.kind != RecKind::Body) continue;
      if (r.moving) {
        r.moving = false;
        r.object->transform().setPositionAndRotation(r.movePos, r.moveRot);
        r.seen = r.object->transform().changeCount();
      } else if (!r.params.kinematic && r.body->isActive()) {
        const btTransform& t = r.body->getWorldTransform();
        Quat q = glm::normalize(toQuat(t.getRotation()));
        r.object->transform().setPositionAndRotation(
            toVec(t.getOrigin()) - q * r.params.centerOfMass, q);
        r.seen = r.object->transform().changeCount();
      }
    }
    scanContacts();
    deliverEvents();
  }

  Rec* bodyRec(RigidBody& rb) {
    if (!rb.record_) return nullptr;
    Rec* r = static_cast<Rec*>(rb.record_);
    if (r->rebuild || structureDirty || paramsOf(rb) != r->params) sync();
    return static_cast<Rec*>(rb.record_);
  }
};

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
  if (!(len > 1e-8f) || !(maxDistance > 0.0f) || impl_->entries.empty()) return false;
  impl_->sync();
  float reach = std::min(maxDistance, kMaxRayLength);
  btVector3 from = toBt(origin), to = toBt(origin + direction / len * reach);
  RayCallback cb(from, to, layerMask, hitTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const Rec* r = recOf(cb.m_collisionObject);
  const Entry* e = r->memberFor(cb.child);
  hit.point = toVec(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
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
  for (Entry* m : r->members) m->rec = nullptr;
  r->members.clear();
  r->children.clear();
  // Triggers riding on it become static ones.
  for (auto& other : impl_->recs)
    if (other->kind == RecKind::Trigger && other->rb == &rb) other->rb = nullptr;
  impl_->destroyRec(*r);
  impl_->structureDirty = true;
}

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
        b.setAngularVelocity(b.getAngularVelocity() + v * b.getAngularFactor());
        break;
    }
  }
  b.activate(true);
}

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

bool PhysicsWorld::bodySleeping(RigidBody& rb) {
  Rec* r = impl_->bodyRec(rb);
  return r && !r->params.kinematic && !r->body->isActive();
}

// ---- raycast vehicle access ----

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return impl_->world;
}

btRigidBody* PhysicsWorld::bulletBody(RigidBody& rb, bool refresh) {
  Rec* r = refresh ? impl_->bodyRec(rb) : static_cast<Rec*>(rb.record_);
  return r ? r->body : nullptr;
}

bool PhysicsWorld::wheelRayHits(const btCollisionObject& object, int layer) const {
  const Rec* r = recOf(&object);
  if (!r || r->shapeless || r->kind == RecKind::Trigger) return false;
  return layersCollide(std::clamp(layer, 0, 31), r->layer);
}

}  // namespace cl
