/*
 * Drives a car-like vehicle on a Bullet body by casting one ray per wheel instead of simulating
 * wheel bodies. Setters store commands per wheel; onPhysicsStep checks the world, the body and the
 * wheel list and rebuilds the Bullet vehicle when they changed. Bullet then calls stepInWorld from
 * inside its own step, where the commands are applied and the results copied into each wheel's
 * state. onUpdate places the wheel models from that state. Commands and base poses live in the run
 * list, which outlasts the Bullet objects.
 */
#include "platform/physics/raycast_vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/data_error.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace cl {
namespace {

// Only sizes the suspension force cap in stepInWorld; the world's own gravity setting does not
// change it.
constexpr float kGravity = 9.81f;
// Any one wheel may carry this many times the vehicle's weight before Bullet clips it.
constexpr float kMaxLoadFactor = 4.0f;

using RayFilter = std::function<bool(const btCollisionObject&)>;

// Wheel rays meet what the body itself would collide with, never the body or a trigger.
struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
  // Keeps a reference to the filter, so the filter must outlive the callback. castRay satisfies
  // this by passing its own member to a callback on the stack.
  WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                   const RayFilter& filter)
      : ClosestRayResultCallback(from, to), self(self), filter(filter) {}
  // Replaces Bullet's group and mask test entirely: the filter alone decides which objects a ray
  // can meet.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && filter(*o);
  }
  const btCollisionObject* self;
  const RayFilter& filter;
};

struct WheelRaycaster : btVehicleRaycaster {
  btCollisionWorld* world = nullptr;
  const btCollisionObject* self = nullptr;
  RayFilter filter;

  // Bullet turns the fraction (0 at `from`, 1 at `to`) into the suspension length. A null return
  // means the wheel hangs in the air.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    WheelRayCallback cb(from, to, self, filter);
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // Bullet only asks whether something was hit; the ground counts as fixed.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
};

// Bullet holds a plain pointer to this action and calls it in every simulation step, so it must be
// removed from the world before it is freed; teardown does that.
struct VehicleAction : btActionInterface {
  explicit VehicleAction(RaycastVehicle& owner) : owner(owner) {}
  void updateAction(btCollisionWorld*, btScalar dt) override { owner.stepInWorld(dt); }
  void debugDraw(btIDebugDraw*) override {}
  RaycastVehicle& owner;
};

// Depth first, in child order, without testing the root itself. With duplicate names the first one
// met wins, even when a later match lies less deep.
Transform* findBelow(Transform& root, const std::string& name) {
  for (Transform* c : root.children()) {
    if (c->object().name() == name) return c;
    if (Transform* t = findBelow(*c, name)) return t;
  }
  return nullptr;
}

}  // namespace

void RaycastWheel::reflect(TypeBuilder<RaycastWheel>& t) {
  t.field("name", &RaycastWheel::name)
      .field("transform", &RaycastWheel::transform)
      .field("position", &RaycastWheel::position)
      .field("radius", &RaycastWheel::radius)
      .field("suspensionRestLength", &RaycastWheel::suspensionRestLength)
      .field("suspensionStiffness", &RaycastWheel::suspensionStiffness)
      .field("dampingCompression", &RaycastWheel::dampingCompression)
      .field("dampingRelaxation", &RaycastWheel::dampingRelaxation)
      .field("maxSuspensionTravel", &RaycastWheel::maxSuspensionTravel)
      .field("frictionSlip", &RaycastWheel::frictionSlip)
      .field("rollInfluence", &RaycastWheel::rollInfluence)
      .field("steering", &RaycastWheel::steering)
      .field("drive", &RaycastWheel::drive)
      .field("handbrake", &RaycastWheel::handbrake);
}

// Per wheel: its model, commands and last state. Kept across rebuilds of the Bullet vehicle so
// that a disabled and re-enabled vehicle finds its wheels' original places again.
struct WheelRun {
  // A raw pointer, used only while `modelObject` still resolves; that reference tells when the
  // model's object is gone.
  Transform* model = nullptr;
  Ref<SceneObject> modelObject;
  bool placed = false;  // base pose known
  // Wheel centre relative to the vehicle, with its rotation undone but not its scale, so lengths
  // stay in world units.
  Vec3 baseLocal{0.0f};
  Quat baseRotation = identityQuat();
  // Commands as the caller gave them: newtons, newtons, degrees and a slip factor. Conversion to
  // Bullet's units waits for the step.
  float engine = 0.0f, brake = 0.0f, steer = 0.0f, slip = 1.0f;
  // Set once setFrictionSlip was called; from then on a rebuild keeps that value instead of
  // copying the wheel's own.
  bool slipSet = false;
  int partner = -1;  // the other wheel of its axle, for the anti-roll bar
  WheelState state;
};

// Member order matters: destruction runs backwards, so the vehicle goes before the raycaster it
// points to.
struct RaycastVehicle::Sim {
  std::vector<WheelRun> runs;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::unique_ptr<VehicleAction> action;
  btRigidBody* chassis = nullptr;
  Ref<RigidBody> body;
  std::size_t builtWheels = 0;
  Vec3 builtCenterOfMass{0.0f};
  bool stale = true;
  // False until a step has filled the wheel states; until then writeModels would move the models
  // to default poses.
  bool stepped = false;
  bool reportedNoBody = false;
  bool reportedNoWorld = false;

  // Only grows, so the commands and base poses of existing wheels survive each rebuild.
  void ensureRuns(std::size_t n) {
    if (runs.size() < n) runs.resize(n);
  }
};

RaycastVehicle::RaycastVehicle() : sim_(std::make_unique<Sim>()) {}
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::reflect(TypeBuilder<RaycastVehicle>& t) {
  t.field("wheels", &RaycastVehicle::wheels)
      .field("antiRoll", &RaycastVehicle::antiRoll)
      .field("updateWheelModels", &RaycastVehicle::updateWheelModels)
      .method("resetWheels", &RaycastVehicle::resetWheels)
      .method("currentSpeedKmh", &RaycastVehicle::currentSpeedKmh)
      .method("wheelsInContact", &RaycastVehicle::wheelsInContact);
}

// Returns the new wheel's index. Bullet learns of the wheel at the next onPhysicsStep, because the
// build is only marked stale here.
int RaycastVehicle::addWheel(const RaycastWheel& wheel) {
  wheels.push_back(wheel);
  sim_->stale = true;
  return wheelCount() - 1;
}

namespace {
// Ignores an index outside the wheel list. Growing the runs here lets commands given before the
// first build be kept for it.
template <class F>
void forWheel(std::vector<WheelRun>& runs, std::size_t count, int i, F&& f) {
  if (i < 0 || static_cast<std::size_t>(i) >= count) return;
  if (runs.size() < count) runs.resize(count);
  f(runs[static_cast<std::size_t>(i)]);
}
}  // namespace

void RaycastVehicle::applyEngineForce(int wheel, float newtons) {
  forWheel(sim_->runs, wheels.size(), wheel, [&](WheelRun& r) { r.engine = newtons; });
}
void RaycastVehicle::setBrake(int wheel, float newtons) {
  forWheel(sim_->runs, wheels.size(), wheel,
           [&](WheelRun& r) { r.brake = std::max(newtons, 0.0f); });
}
void RaycastVehicle::setSteering(int wheel, float degrees) {
  forWheel(sim_->runs, wheels.size(), wheel, [&](WheelRun& r) { r.steer = degrees; });
}
void RaycastVehicle::setFrictionSlip(int wheel, float slip) {
  forWheel(sim_->runs, wheels.size(), wheel, [&](WheelRun& r) {
    r.slip = std::max(slip, 0.0f);
    r.slipSet = true;
  });
}

namespace {
// Checks against the runs, not the wheel list, so a wheel that has had neither a build nor a
// command yet gives null and the getters fall back to defaults.
const WheelRun* runAt(const std::vector<WheelRun>& runs, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= runs.size()) return nullptr;
  return &runs[static_cast<std::size_t>(i)];
}
}  // namespace

float RaycastVehicle::engineForce(int wheel) const {
  const WheelRun* r = runAt(sim_->runs, wheel);
  return r ? r->engine : 0.0f;
}
float RaycastVehicle::brake(int wheel) const {
  const WheelRun* r = runAt(sim_->runs, wheel);
  return r ? r->brake : 0.0f;
}
float RaycastVehicle::steering(int wheel) const {
  const WheelRun* r = runAt(sim_->runs, wheel);
  return r ? r->steer : 0.0f;
}
float RaycastVehicle::frictionSlip(int wheel) const {
  const WheelRun* r = runAt(sim_->runs, wheel);
  if (r && r->slipSet) return r->slip;
  if (wheel >= 0 && wheel < wheelCount())
    return wheels[static_cast<std::size_t>(wheel)].frictionSlip;
  return 0.0f;
}

// The reference points into a vector that may move when wheels are added, so read it at once
// rather than keep it. A bad index gets a shared default state.
const WheelState& RaycastVehicle::wheelState(int wheel) const {
  static const WheelState none;
  const WheelRun* r = runAt(sim_->runs, wheel);
  return r ? r->state : none;
}

int RaycastVehicle::wheelsInContact() const {
  int n = 0;
  for (const WheelRun& r : sim_->runs) n += r.state.inContact ? 1 : 0;
  return n;
}

// Prefers the body the vehicle was built on; before the first build, or once that body is gone, it
// looks on the object.
RigidBody* RaycastVehicle::body() const {
  if (RigidBody* rb = sim_->body.get()) return rb;
  return object().getComponent<RigidBody>();
}

bool RaycastVehicle::frozen() const {
  RigidBody* rb = body();
  return rb && rb->isKinematic;
}

bool RaycastVehicle::simulating() const {
  return sim_->vehicle && !sim_->stale;
}

// Clears the commands and Bullet's copies of them, along with spin and suspension force, so
// nothing carries over. Slip settings and base poses stay. stepInWorld calls this in each step of
// a frozen body, so commands given meanwhile are dropped.
void RaycastVehicle::resetWheels() {
  Sim& s = *sim_;
  for (WheelRun& r : s.runs) {
    r.engine = r.brake = r.steer = 0.0f;
    r.state.suspensionForce = 0.0f;
    r.state.grip = 1.0f;
  }
  if (!s.vehicle) return;
  for (int i = 0; i < s.vehicle->getNumWheels(); ++i) {
    btWheelInfo& w = s.vehicle->getWheelInfo(i);
    w.m_engineForce = 0.0f;
    w.m_brake = 0.0f;
    w.m_steering = 0.0f;
    w.m_deltaRotation = 0.0f;
    w.m_wheelsSuspensionForce = 0.0f;
    w.m_suspensionRelativeVelocity = 0.0f;
    w.m_skidInfo = 1.0f;
  }
}

// ---- lifecycle ----------------------------------------------------------------------------

void RaycastVehicle::onEnable() {
  // The build waits for onPhysicsStep, which looks up the world and the Bullet body it needs.
  sim_->stale = true;
}

void RaycastVehicle::onDisable() {
  teardown();
  // No step updates the speed while disabled, so the last value would otherwise linger.
  speedKmh_ = 0.0f;
}

// The action leaves the world first, while `world_` still names the world it was added to; the
// vehicle goes before its raycaster. The runs stay untouched.
void RaycastVehicle::teardown() {
  Sim& s = *sim_;
  if (s.action && world_) world_->bulletWorld().removeAction(s.action.get());
  s.action.reset();
  s.vehicle.reset();
  s.raycaster.reset();
  s.chassis = nullptr;
  s.stale = true;
  s.stepped = false;
}

void RaycastVehicle::onPhysicsStep() {
  Sim& s = *sim_;
  RigidBody* rb = object().getComponent<RigidBody>();
  PhysicsWorld* world = engine().subsystem<PhysicsWorld>();
  // Teardown must precede the assignment, since it removes the action from the world in `world_`.
  if (world != world_) {
    teardown();
    world_ = world;
  }
  if (!world_) {
    if (!s.reportedNoWorld)
      log().error("RaycastVehicle on " + object().path() + ": this engine has no PhysicsWorld");
    s.reportedNoWorld = true;
    return;
  }
  // A disabled or inactive body counts as no chassis, but only a missing component is reported
  // below.
  btRigidBody* chassis = rb && rb->isActiveAndEnabled() ? world_->bulletBody(*rb, true) : nullptr;
  if (!chassis) {
    if (!rb && !s.reportedNoBody)
      log().error("RaycastVehicle on " + object().path() +
                  ": needs a RigidBody on the same object");
    // Cleared once a body is present, so losing it later is reported again, though not in every
    // step.
    s.reportedNoBody = !rb;
    if (s.vehicle) teardown();
    return;
  }
  // The centre of mass is compared because the wheel mounts are measured from it. Edits to a
  // wheel's other fields, such as its stiffness, do not trigger a rebuild and take effect with the
  // next one.
  if (s.stale || !s.vehicle || chassis != s.chassis || s.body.get() != rb ||
      s.builtWheels != wheels.size() || s.builtCenterOfMass != rb->centerOfMass)
    build();
}

// An early return leaves `stale` set by teardown, so the next onPhysicsStep tries again.
void RaycastVehicle::build() {
  teardown();
  Sim& s = *sim_;
  RigidBody* rb = object().getComponent<RigidBody>();
  if (!rb || !world_) return;
  btRigidBody* chassis = world_->bulletBody(*rb, true);
  if (!chassis) return;
  s.body.reset(rb);
  s.chassis = chassis;
  s.builtWheels = wheels.size();
  s.builtCenterOfMass = rb->centerOfMass;
  s.ensureRuns(wheels.size());

  Transform& root = transform();
  const Vec3 rootPos = root.position();
  const Quat toRoot = glm::inverse(root.rotation());

  btDiscreteDynamicsWorld& bw = world_->bulletWorld();
  s.raycaster = std::make_unique<WheelRaycaster>();
  s.raycaster->world = &bw;
  s.raycaster->self = chassis;
  PhysicsWorld* pw = world_;
  const int layer = object().layer();
  // The layer is captured by value, so a later layer change reaches the wheel rays at the next
  // build.
  s.raycaster->filter = [pw, layer](const btCollisionObject& o) {
    return pw->wheelRayHits(o, layer);
  };

  btRaycastVehicle::btVehicleTuning tuning;
  s.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, s.raycaster.get());
  // Right is x, up is y and forward is z; stepInWorld reads columns 1 and 2 of the chassis basis
  // to match.
  s.vehicle->setCoordinateSystem(0, 1, 2);

  for (std::size_t i = 0; i < wheels.size(); ++i) {
    RaycastWheel& w = wheels[i];
    WheelRun& run = s.runs[i];
    // An explicit transform wins over the name. When neither yields a model, the wheel still runs,
    // placed by its `position`.
    Transform* model = w.transform.get();
    if (!model && !w.name.empty()) {
      model = root.find(w.name);
      if (!model) model = findBelow(root, w.name);
      if (!model)
        logDataError(*this, "wheels",
                     "wheel " + std::to_string(i) + ": no object \"" + w.name + "\" below it");
    }
    // A different model means the stored base pose belongs to another object, so it is measured
    // again below.
    if (model != run.model || run.modelObject.get() != (model ? &model->object() : nullptr)) {
      run.model = model;
      run.modelObject.reset(model ? &model->object() : nullptr);
      run.placed = false;
    }
    // Measured once, because writeModels later moves the model with suspension and steering;
    // measuring again at a rebuild would take that displaced pose as the mount.
    if (!run.placed) {
      if (model) {
        run.baseLocal = toRoot * (model->position() - rootPos);
        run.baseRotation = toRoot * model->rotation();
      } else {
        run.baseLocal = w.position;
        run.baseRotation = identityQuat();
      }
      run.placed = true;
    }
    // Written as a negation so that NaN is caught too. The substitute is stored in the wheel, so
    // the next build does not report it again.
    if (!(w.radius > 0.0f)) {
      logDataError(*this, "wheels",
                   "wheel " + std::to_string(i) + ": radius must be above 0, got " +
                       std::to_string(w.radius) + "; using 0.5");
      w.radius = 0.5f;
    }
    if (!(w.suspensionRestLength >= 0.0f)) {
      logDataError(
          *this, "wheels",
          "wheel " + std::to_string(i) + ": suspensionRestLength must be 0 or more; using 0.3");
      w.suspensionRestLength = 0.3f;
    }
    tuning.m_suspensionStiffness = std::max(w.suspensionStiffness, 0.0f);
    tuning.m_suspensionCompression = std::max(w.dampingCompression, 0.0f);
    tuning.m_suspensionDamping = std::max(w.dampingRelaxation, 0.0f);
    // Bullet wants centimetres: a travel of 0.3 becomes 30.
    tuning.m_maxSuspensionTravelCm = std::max(w.maxSuspensionTravel, 0.0f) * 100.0f;
    tuning.m_frictionSlip = std::max(w.frictionSlip, 0.0f);
    // The connection is where the suspension starts: above the wheel centre by the rest length.
    Vec3 connection = run.baseLocal + Vec3(0.0f, w.suspensionRestLength, 0.0f) - rb->centerOfMass;
    // Bullet's chassis frame starts at the centre of mass, hence the subtraction above. A wheel
    // centre at y 0.4 with rest length 0.3 and centre of mass at 0.5 connects at y 0.2.
    btWheelInfo& info =
        s.vehicle->addWheel(toBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                            w.suspensionRestLength, w.radius, tuning, w.steering);
    info.m_rollInfluence = w.rollInfluence;
    if (!run.slipSet) run.slip = w.frictionSlip;
    run.partner = -1;
  }

  // Axles for the anti-roll bar: a left and a right wheel at about the same length position.
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelRun& a = s.runs[i];
    // Left means negative x. A wheel at x 0 gets no partner and so no anti-roll force.
    if (a.partner >= 0 || a.baseLocal.x >= 0.0f) continue;
    float best = 1e9f;
    for (std::size_t j = 0; j < wheels.size(); ++j) {
      const WheelRun& b = s.runs[j];
      if (b.partner >= 0 || b.baseLocal.x <= 0.0f) continue;
      float dz = std::abs(a.baseLocal.z - b.baseLocal.z);
      // The nearest free right wheel within one radius (at least 0.3) wins, and a tie goes to the
      // lower index. With left wheels 0 and 1 and right wheels 2 and 3 all at the same z, the
      // pairs are 0-2 and 1-3.
      if (dz < best && dz <= std::max(wheels[i].radius, 0.3f)) {
        best = dz;
        a.partner = static_cast<int>(j);
      }
    }
    // The link back marks the right wheel as taken for the left wheels still to come.
    if (a.partner >= 0) s.runs[static_cast<std::size_t>(a.partner)].partner = static_cast<int>(i);
  }

  s.action = std::make_unique<VehicleAction>(*this);
  bw.addAction(s.action.get());
  s.stale = false;
}

// ---- the step, inside Bullet's ------------------------------------------------------------

void RaycastVehicle::stepInWorld(float dt) {
  // Runs while Bullet walks its action list, so a lost body only marks the build stale; tearing
  // down here would free the action being called. The body is asked for without a refresh, so it
  // is not altered in mid-step.
  Sim& s = *sim_;
  RigidBody* rb = s.body.get();
  if (!s.vehicle || !rb || !world_ || world_->bulletBody(*rb, false) != s.chassis) {
    s.stale = true;  // the body went away or was replaced since the build
    return;
  }
  btRaycastVehicle& v = *s.vehicle;
  btRigidBody& chassis = *s.chassis;
  const int n = v.getNumWheels();

  auto readState = [&] {
    for (int i = 0; i < n; ++i) {
      const btWheelInfo& w = v.getWheelInfo(i);
      WheelState& st = s.runs[static_cast<std::size_t>(i)].state;
      st.position = toVec(w.m_worldTransform.getOrigin());
      btQuaternion q;
      w.m_worldTransform.getBasis().getRotation(q);
      st.rotation = glm::normalize(toQuat(q));
      st.inContact = w.m_raycastInfo.m_isInContact;
      st.contactPoint = toVec(w.m_raycastInfo.m_contactPointWS);
      st.contactNormal = toVec(w.m_raycastInfo.m_contactNormalWS);
      st.suspensionLength = w.m_raycastInfo.m_suspensionLength;
      // Bullet clips the force when applying it but stores the unclipped value, so this gives the
      // force that really acted.
      st.suspensionForce = std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce);
      st.grip = w.m_skidInfo;
      st.spin = w.m_rotation;
    }
    s.stepped = true;
  };
  // Moves the wheels along with the chassis at their present suspension length, without casting
  // rays or applying forces.
  auto placeOnly = [&] {
    for (int i = 0; i < n; ++i) v.updateWheelTransform(i, false);
    readState();
  };

  // Also keeps the division by the inverse mass below from meeting zero.
  if (chassis.getInvMass() == 0.0f || chassis.isStaticOrKinematicObject()) {
    // Frozen: nothing may build up for the moment it is released.
    resetWheels();
    placeOnly();
    speedKmh_ = 0.0f;
    return;
  }
  bool pushed = false;
  // Only engine force wakes a sleeping vehicle; steering or braking alone leaves it asleep.
  for (int i = 0; i < n; ++i) pushed = pushed || s.runs[static_cast<std::size_t>(i)].engine != 0.0f;
  if (!chassis.isActive()) {
    // A sleeping body does not integrate, so suspension impulses would only pile up.
    if (!pushed) {
      placeOnly();
      speedKmh_ = 0.0f;
      return;
    }
    chassis.activate(true);
  }

  const float mass = 1.0f / chassis.getInvMass();
  // Copied in every step, so a command holds until it is changed or reset. A brake of 5000 N with
  // a 0.02 s step becomes an impulse of 100; a mass of 1000 kg caps each wheel's suspension at
  // 39240 N.
  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = v.getWheelInfo(i);
    const WheelRun& r = s.runs[static_cast<std::size_t>(i)];
    w.m_engineForce = r.engine;
    w.m_brake = r.brake * dt;  // Bullet takes the most braking impulse of one step
    w.m_steering = glm::radians(r.steer);
    w.m_frictionSlip = r.slip;
    w.m_maxSuspensionForce = mass * kGravity * kMaxLoadFactor;
  }
  // Casts the rays and applies suspension and friction. The anti-roll code must follow, as it
  // reads the new suspension lengths.
  v.updateVehicle(dt);

  if (antiRoll > 0.0f) {
    const btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    const btVector3 com = chassis.getCenterOfMassPosition();
    for (int i = 0; i < n; ++i) {
      int j = s.runs[static_cast<std::size_t>(i)].partner;
      // Skips wheels without a partner (-1) and the second visit to a pair.
      if (j <= i) continue;
      const btWheelInfo& a = v.getWheelInfo(i);
      const btWheelInfo& b = v.getWheelInfo(j);
      // A wheel in the air counts as stretched by its full travel, so a lifted side gives the
      // largest difference.
      auto compression = [](const btWheelInfo& w) {
        return w.m_raycastInfo.m_isInContact
                   ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength
                   : -w.m_maxSuspensionTravelCm * 0.01f;
      };
      // The more compressed side is pushed up and the other pulled down.
      float force = (compression(a) - compression(b)) * antiRoll * mass;
      // Compressions of 0.10 and 0.04 with `antiRoll` 10 and 1000 kg give 600 N, or an impulse of
      // 12 in 0.02 s.
      btVector3 impulse = up * force * dt;
      // A wheel in the air has nothing to push against, so only the touching side gets its share.
      // applyImpulse takes the point relative to the centre of mass.
      if (a.m_raycastInfo.m_isInContact)
        chassis.applyImpulse(impulse, a.m_raycastInfo.m_hardPointWS - com);
      if (b.m_raycastInfo.m_isInContact)
        chassis.applyImpulse(-impulse, b.m_raycastInfo.m_hardPointWS - com);
    }
  }

  readState();
  btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
  bool grounded = false;
  for (int i = 0; i < n; ++i) grounded = grounded || v.getWheelInfo(i).m_raycastInfo.m_isInContact;
  if (!grounded) {
    // In the air only the way over the ground counts: a bus tipping off an edge does not
    // speed up by falling.
    forward.setY(0.0f);
    const float flat = forward.length();
    // With the nose almost straight up or down no direction over the ground is left; zero avoids
    // dividing by nearly nothing and gives speed 0.
    forward = flat > 1e-3f ? forward / flat : btVector3(0, 0, 0);
  }
  // Signed: 10 m/s forwards reads 36, and reversing reads negative.
  speedKmh_ = 3.6f * chassis.getLinearVelocity().dot(forward);
}

void RaycastVehicle::onUpdate() {
  if (updateWheelModels) writeModels();
}

void RaycastVehicle::writeModels() {
  Sim& s = *sim_;
  if (!s.stepped) return;
  for (WheelRun& r : s.runs) {
    if (!r.model || !r.modelObject) continue;
    // The base rotation comes last, so the model keeps the orientation it was given relative to
    // the vehicle while the wheel steers and spins.
    r.model->setPositionAndRotation(r.state.position, r.state.rotation * r.baseRotation);
  }
}

}  // namespace cl
