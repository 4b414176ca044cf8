/*
 * Drives a car around a closed loop of waypoints, computing its motion directly instead of
 * applying forces. In each physics step, the top speed, brake zones, signals and cars ahead lower
 * a shared speed limit, while signals and cars also cap the distance the car may cover. The speed
 * then moves toward that limit, and the resulting distance is spent walking along the waypoints.
 * Enabled cars find each other through a class-wide list, and trigger callbacks keep the set of
 * zones the car is in.
 */
#include "platform/packages/traffic/ai_car.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/traffic/traffic_signal.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace cl {

namespace {
ClassValue<std::vector<AiCar*>> gCars;
constexpr float kInf = std::numeric_limits<float>::infinity();

Vec3 flat(Vec3 v) {
  return Vec3(v.x, 0.0f, v.z);
}

// The highest speed from which braking at `decel` stops within `distance`.
float stoppingSpeed(float distance, float decel) {
  // Solves v * v = 2 * decel * distance: 10 units at a deceleration of 5 allow a speed of 10. A
  // negative distance counts as 0 and gives 0.
  return std::sqrt(2.0f * decel * std::max(0.0f, distance));
}
}  // namespace

void AiCar::reflect(TypeBuilder<AiCar>& t) {
  t.field("waypoints", &AiCar::waypoints)
      .field("currentWaypoint", &AiCar::currentWaypoint)
      .field("maxSpeed", &AiCar::maxSpeed)
      .field("acceleration", &AiCar::acceleration)
      .field("braking", &AiCar::braking)
      .field("reachDistance", &AiCar::reachDistance)
      .field("lookAhead", &AiCar::lookAhead)
      .field("followDistance", &AiCar::followDistance)
      .field("length", &AiCar::length)
      .field("laneHalfWidth", &AiCar::laneHalfWidth)
      .field("stopMargin", &AiCar::stopMargin);
}

const std::vector<AiCar*>& AiCar::active() {
  return gCars.get();
}

void AiCar::onEnable() {
  gCars.get().push_back(this);
}

void AiCar::onDisable() {
  std::erase(gCars.get(), this);
  zones_.clear();  // triggers do not report leaving while the car is switched off
}

void AiCar::onStart() {
  if (waypoints.empty()) {
    log().error("AiCar " + object().path() + ": no waypoints; the car stays where it is");
    reportedEmpty_ = true;
  }
  // onPhysicsStep indexes these flags by currentWaypoint, so waypoints must not grow after start.
  reportedMissing_.assign(waypoints.size(), false);
  // Wraps any start index into the list, negative ones too: with 4 waypoints, -1 becomes 3 and 6
  // becomes 2.
  if (!waypoints.empty())
    currentWaypoint = ((currentWaypoint % static_cast<int>(waypoints.size())) +
                       static_cast<int>(waypoints.size())) %
                      static_cast<int>(waypoints.size());
}

// Each entered collider adds an entry and each exit removes one, so a zone with two colliders
// applies until both are left.
void AiCar::onTriggerEnter(Collider& other) {
  if (BrakeZone* z = other.object().getComponent<BrakeZone>()) zones_.emplace_back(z);
}

void AiCar::onTriggerExit(Collider& other) {
  BrakeZone* z = other.object().getComponent<BrakeZone>();
  if (!z) return;
  auto it = std::find_if(zones_.begin(), zones_.end(),
                         [z](const Ref<BrakeZone>& r) { return r.get() == z; });
  if (it != zones_.end()) zones_.erase(it);
}

// The strictest live zone wins, in the same unit as maxSpeed; -1 means that no zone applies.
float AiCar::zoneLimit() const {
  float limit = -1.0f;
  for (const auto& z : zones_)
    if (BrakeZone* b = z.get(); b && b->isActiveAndEnabled())
      limit = limit < 0.0f ? b->targetSpeed : std::min(limit, b->targetSpeed);
  return limit;
}

Vec3 AiCar::heading() const {
  Vec3 f = flat(transform().forward());
  float len = glm::length(f);
  return len > 1e-5f ? f / len : Vec3(0, 0, 1);
}

// Only ever lowers limit and room, so the order of signals does not matter. The first is a speed
// to brake toward, the second a hard cap on this step's travel.
void AiCar::signalLimit(Vec3 pos, Vec3 fwd, float& limit, float& room) {
  signalHold_ = false;
  const float decel = std::max(0.1f, braking);
  for (TrafficSignal* s : TrafficSignal::active()) {
    if (s->state == SignalState::Green) continue;
    const Transform& line = s->stopTransform();
    Vec3 lineFwd = flat(line.forward());
    if (glm::length(lineFwd) < 1e-5f) continue;
    lineFwd = glm::normalize(lineFwd);
    if (glm::dot(lineFwd, fwd) < 0.7f) continue;  // governs another approach
    Vec3 rel = flat(line.position() - pos);
    // The front bumper is half a length ahead of the car's origin.
    float along = glm::dot(rel, lineFwd) - length * 0.5f;
    float side = std::abs(glm::dot(rel, Vec3(lineFwd.z, 0.0f, -lineFwd.x)));
    // Once the front bumper is past the line, the signal no longer holds the car.
    if (along < 0.0f || along > lookAhead || side > s->stopLineHalfWidth) continue;
    // At speed 10 and braking 5 the car needs 10 units to stop, so on yellow it drives on with 8
    // left and brakes with 12.
    float distance = along - stopMargin;
    // On yellow it goes on when it could no longer stop comfortably.
    if (s->state == SignalState::Yellow && speed_ * speed_ / (2.0f * decel) > distance) continue;
    limit = std::min(limit, stoppingSpeed(distance, decel));
    room = std::min(room, std::max(0.0f, distance));
    signalHold_ = true;
  }
}

void AiCar::trafficLimit(Vec3 pos, Vec3 fwd, float& limit, float& room) {
  const float decel = std::max(0.1f, braking);
  for (AiCar* other : active()) {
    if (other == this) continue;
    Vec3 rel = flat(other->transform().position() - pos);
    float along = glm::dot(rel, fwd);
    float side = std::abs(glm::dot(rel, Vec3(fwd.z, 0.0f, -fwd.x)));
    if (along <= 0.0f || along > lookAhead || side > laneHalfWidth) continue;
    if (glm::dot(other->heading(), fwd) < 0.0f) continue;  // oncoming
    // The gap runs from bumper to bumper: origins 12 apart with two cars of length 4 leave 8, and
    // a followDistance of 3 leaves a distance of 5.
    float gap = along - 0.5f * (length + other->length);
    float distance = gap - followDistance;
    // It may also count on the car ahead rolling on at its own speed.
    limit = std::min(
        limit, std::max(stoppingSpeed(distance, decel), distance > 0.0f ? other->speed_ : 0.0f));
    room = std::min(room, std::max(0.0f, gap - 0.5f));
  }
}

void AiCar::onPhysicsStep() {
  if (waypoints.empty()) return;
  const float dt = time().deltaTime;
  if (dt <= 0.0f) return;

  Transform& tr = transform();
  Vec3 pos = tr.position();
  Vec3 fwd = heading();

  // Speeds are set in km/h and used in m/s: 36 becomes 10.
  float limit = std::max(0.0f, maxSpeed) / 3.6f;
  if (float z = zoneLimit(); z >= 0.0f) limit = std::min(limit, z / 3.6f);
  float room = kInf;
  signalLimit(pos, fwd, limit, room);
  trafficLimit(pos, fwd, limit, room);
  target_ = limit;

  if (speed_ < target_)
    speed_ = std::min(target_, speed_ + std::max(0.0f, acceleration) * dt);
  else
    speed_ = std::max(target_, speed_ - std::max(0.1f, braking) * dt);

  float travel = std::min(speed_ * dt, room);
  // Speed follows the shortened travel, so the next step starts from the real motion: at speed 10
  // and a step of 0.02, a room of 0.05 gives 2.5.
  if (travel < speed_ * dt) speed_ = travel / dt;

  // Walk along the loop; a step may pass more than one close waypoint.
  Vec3 lastDir = fwd;
  const int count = static_cast<int>(waypoints.size());
  // The guard ends the walk after count + 1 rounds, even if every waypoint is missing or all lie
  // on one spot.
  for (int guard = 0; guard <= count && travel > 0.0f; ++guard) {
    Transform* wp = waypoints[static_cast<std::size_t>(currentWaypoint)].get();
    if (!wp) {
      if (!reportedMissing_[static_cast<std::size_t>(currentWaypoint)]) {
        reportedMissing_[static_cast<std::size_t>(currentWaypoint)] = true;
        log().error("AiCar " + object().path() + ": waypoint " + std::to_string(currentWaypoint) +
                    " is missing; skipped");
      }
      currentWaypoint = (currentWaypoint + 1) % count;
      continue;
    }
    Vec3 to = wp->position() - pos;
    float dist = glm::length(to);
    if (dist > 1e-5f) {
      // The position follows slopes, but the direction is flattened, so the car turns without
      // pitching.
      Vec3 d = flat(to);
      if (glm::length(d) > 1e-5f) lastDir = glm::normalize(d);
    }
    if (dist - reachDistance > travel) {
      pos += to / dist * travel;
      travel = 0.0f;
      break;
    }
    // Close enough: head for the next one with what is left of the step.
    float used = std::min(travel, dist);
    if (dist > 1e-5f) pos += to / dist * used;
    travel -= used;
    currentWaypoint = (currentWaypoint + 1) % count;
    if (travel <= 0.0f) break;
  }

  Quat rot = lookRotation(lastDir);
  // An enabled kinematic body is moved through physics; with a dynamic, disabled or absent body
  // the transform is set directly.
  RigidBody* body = object().getComponent<RigidBody>();
  if (body && body->isActiveAndEnabled() && body->isKinematic) {
    body->movePosition(pos);
    body->moveRotation(rot);
  } else {
    tr.setPositionAndRotation(pos, rot);
  }
}

}  // namespace cl
