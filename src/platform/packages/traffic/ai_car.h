#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/traffic/brake_zone.h"

namespace cl {

class RigidBody;

// A car of the town's traffic driving a loop of waypoints. It moves once per physics step
// (so it is deterministic in game time): through a kinematic RigidBody on its object when
// there is one, else by setting its transform. Speeds are km/h.
//
// Each step it picks the lowest of: `maxSpeed`; the targetSpeed of the BrakeZones it is inside
// (their triggers must meet its collider, so give it a collider and a kinematic body); the
// speed from which it can still stop `stopMargin` before the stop line of a red signal ahead
// (or a yellow one it can stop for); and the speed from which it can stop `followDistance`
// behind the car ahead in its lane. It speeds up at `acceleration` and slows at `braking`
// (m/s²) towards that speed, and never rolls over a red line or into the car ahead.
class AiCar : public Behaviour {
 public:
  std::vector<TransformRef> waypoints;
  int currentWaypoint = 0;
  float maxSpeed = 60.0f;
  float acceleration = 3.0f;
  float braking = 6.0f;
  float reachDistance = 1.0f;
  float lookAhead = 40.0f;      // metres to the signals and cars it reacts to
  float followDistance = 6.0f;  // gap it keeps to the car ahead, bumper to bumper
  float length = 4.5f;          // its own length (and the one assumed for others)
  float laneHalfWidth = 1.75f;  // how far to the side a car still counts as ahead
  float stopMargin = 1.0f;      // metres it stops short of a red stop line

  static void reflect(TypeBuilder<AiCar>& t);

  float speed() const { return speed_ * 3.6f; }  // km/h now
  float targetSpeed() const { return target_ * 3.6f; }
  // The lowest targetSpeed of the brake zones it is inside (km/h); none: a negative value.
  float zoneLimit() const;
  bool stoppedForSignal() const { return signalHold_; }
  static const std::vector<AiCar*>& active();

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  // Metres it may still travel this step before a hard stop, and the speed limit it implies.
  void signalLimit(Vec3 pos, Vec3 fwd, float& limit, float& room);
  void trafficLimit(Vec3 pos, Vec3 fwd, float& limit, float& room);
  Vec3 heading() const;

  std::vector<Ref<BrakeZone>> zones_;
  float speed_ = 0.0f;   // m/s
  float target_ = 0.0f;  // m/s
  bool signalHold_ = false;
  bool reportedEmpty_ = false;
  std::vector<bool> reportedMissing_;
};

}  // namespace cl
