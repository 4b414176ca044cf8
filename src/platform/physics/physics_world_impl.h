#pragma once

// The physics world's inside, shared by its sources: physics_world.cpp (the world and its
// step), physics_shapes.cpp (collider shapes), physics_bodies.cpp (Bullet records and the sync
// with the scene) and physics_contacts.cpp (contacts and their events). Only they include it.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace cl {
namespace physics_internal {

// A contact starts only once the shapes really meet; it lasts while Bullet keeps the manifold
// (until they are a breaking threshold apart), so resting contacts do not flicker.
inline constexpr float kStartDistance = 1e-3f;
inline constexpr float kMinExtent = 1e-4f;
inline constexpr float kMaxRayLength = 1e6f;

// Bullet damps by (1 - d)^dt; this keeps `drag` meaning "per second" like an air resistance.
inline float dampingFor(float drag) {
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

inline BodyParams paramsOf(const RigidBody& rb) {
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
  btTransform written = btTransform::getIdentity();  // the pose last written to the Transform
  bool writtenOnce = false;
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

inline Rec* recOf(const btCollisionObject* o) {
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
inline PairKey keyOf(Collider* x, Collider* y) {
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

enum class ContactEventKind { Enter, Exit, Collision };
struct ContactEvent {
  ContactEventKind kind;
  Ref<Collider> a, b;
  Vec3 point{0.0f};
  Vec3 normalA{0.0f};  // towards a
  Vec3 velocityA{0.0f}, velocityB{0.0f};
};

// Pairs whose two sides both stood still keep last step's contacts instead of being tested
// again: hundreds of static trigger volumes cost nothing while nothing moves through them.
class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config);
  // Static triggers must meet static and kinematic colliders, which Bullet skips as inactive.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  std::uint64_t currentStep = 0;

 private:
  bool changing(const btCollisionObject* o) const;
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                           const btDispatcherInfo& info);
};

// Which pairs the broadphase keeps: layers that collide, never two triggers, two parts of one
// body or two colliders that cannot move.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const std::array<std::uint32_t, 32>& collides) : collides_(collides) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const std::array<std::uint32_t, 32>& collides_;
};

}  // namespace physics_internal

// The physics sources use these names as their own.
using namespace physics_internal;

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e);
  ~Impl();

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
  std::vector<ContactEvent> events;

  std::uint64_t nextStep() const { return steps + 1; }
  // One physics step: sync, simulate, write the poses back, then the events.
  void step(float dt);

  // ---- shapes (physics_shapes.cpp) ----
  static Vec3 scaleOf(const Collider& c);
  static btTransform colliderFrame(const Collider& c);
  static btTransform bodyFrame(const RigidBody& rb);
  static bool close(const btTransform& a, const btTransform& b);
  void refreshEntry(Entry& e);
  // The scaled shape of one collider, without its placement; none (and an error line) when the
  // data cannot make one.
  std::unique_ptr<btCollisionShape> makeShape(Entry& e, bool dynamicBody, Rec& r);
  std::unique_ptr<btCollisionShape> makeMesh(Entry& e, bool dynamicBody, Rec& r);

  // ---- records and the sync with the scene (physics_bodies.cpp) ----
  Rec& newRec(RecKind kind, SceneObject& object, RigidBody* rb);
  void removeFromWorld(Rec& r);
  void addToWorld(Rec& r);
  void destroyRec(Rec& r);
  void detach(Entry& e);
  RigidBody* ownerOf(const Collider& c) const;
  // Puts every collider into the record it belongs to now (after enables, disables, reparenting).
  void flushStructure();
  void rebuild(Rec& r);
  void rebuildBody(Rec& r);
  void teleport(Rec& r);
  // Brings Bullet up to date with the components and the transforms game code changed.
  void sync();
  void applyMove(Rec& r);
  // The body's record, brought up to date first; none while it is not registered.
  Rec* bodyRec(RigidBody& rb);

  // ---- contacts and events (physics_contacts.cpp) ----
  void dropPairs(Collider& c);
  void scanContacts();
  void deliverEvents();
};

}  // namespace cl
