/*
 * Drives a RaycastVehicle from pedals and a steering value: it smooths the input, picks a gear,
 * and works out engine, brake and steering values for each wheel once per physics step. onStart()
 * finds the body and the raycast vehicle and builds the wheels if there are none; without both,
 * the physics step does nothing. Input comes from one merged reading, which injected values
 * replace entirely. The gear, the smoothed input and the timers carry over from step to step, so
 * the order inside the step matters: input, direction, gearbox, forces, then steering and limits.
 */
#include "platform/packages/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/data_error.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/device_vehicle_input.h"
#include "platform/packages/vehicle/vehicle_controls.h"
#include "platform/packages/vehicle/vehicle_input_source.h"
#include "platform/physics/rigid_body.h"

namespace cl {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kStillKmh = 1.0f;          // slower than this counts as standing
constexpr float kHoldKmh = 1.5f;           // off the pedals below this the brakes hold the vehicle
constexpr float kHoldDeceleration = 3.0f;  // how hard they hold
constexpr float kReverseDelay = 0.2f;      // seconds of braking at a standstill before reverse
constexpr float kGovernorBandKmh = 4.0f;   // drive fades out over this much below the top speed
constexpr float kPedalOn = 0.05f;

// Moves by at most maxDelta and lands exactly on the target. From 0.95 towards 1 with a step of
// 0.08 it returns 1; with a step of 0 it stays where it is.
float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

}  // namespace

// Defined here, where DeviceVehicleInput is a complete type, as destroying the object owned by
// device_ requires.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
  // `setCenterOfMass` is a flag that makes onStart() apply `centerOfMass`, not an operation.
  // `speedKmh` and `engineRpm` are results, overwritten by each step, while `gear`, the smoothed
  // inputs and `steerAngle` are state from which the next step continues.
  t.field("maxTorque", &VehicleController::maxTorque)
      .field("topSpeedKmh", &VehicleController::topSpeedKmh)
      .field("maxReverseSpeedKmh", &VehicleController::maxReverseSpeedKmh)
      .field("idleRpm", &VehicleController::idleRpm)
      .field("maxRpm", &VehicleController::maxRpm)
      .field("gearRatios", &VehicleController::gearRatios)
      .field("reverseRatio", &VehicleController::reverseRatio)
      .field("finalDrive", &VehicleController::finalDrive)
      .field("efficiency", &VehicleController::efficiency)
      .field("shiftUpRpm", &VehicleController::shiftUpRpm)
      .field("shiftDownRpm", &VehicleController::shiftDownRpm)
      .field("shiftTime", &VehicleController::shiftTime)
      .field("engineBraking", &VehicleController::engineBraking)
      .field("brakeDeceleration", &VehicleController::brakeDeceleration)
      .field("handbrakeDeceleration", &VehicleController::handbrakeDeceleration)
      .field("handbrakeGrip", &VehicleController::handbrakeGrip)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
      .field("steerSpeed", &VehicleController::steerSpeed)
      .field("pedalSpeed", &VehicleController::pedalSpeed)
      .field("setCenterOfMass", &VehicleController::setCenterOfMass)
      .field("centerOfMass", &VehicleController::centerOfMass)
      .field("dragCoefficient", &VehicleController::dragCoefficient)
      .field("rollingResistance", &VehicleController::rollingResistance)
      .field("wheelNames", &VehicleController::wheelNames)
      .field("wheelTemplate", &VehicleController::wheelTemplate)
      .field("canControl", &VehicleController::canControl)
      .field("useDeviceInput", &VehicleController::useDeviceInput)
      .field("useOnScreenControls", &VehicleController::useOnScreenControls)
      .field("speedKmh", &VehicleController::speedKmh)
      .field("gear", &VehicleController::gear)
      .field("engineRpm", &VehicleController::engineRpm)
      .field("throttleInput", &VehicleController::throttleInput)
      .field("brakeInput", &VehicleController::brakeInput)
      .field("steerInput", &VehicleController::steerInput)
      .field("handbrakeInput", &VehicleController::handbrakeInput)
      .field("steerAngle", &VehicleController::steerAngle)
      .method("setThrottle", &VehicleController::setThrottle)
      .method("setBrake", &VehicleController::setBrake)
      .method("setSteer", &VehicleController::setSteer)
      .method("setHandbrake", &VehicleController::setHandbrake)
      .method("releaseInput", &VehicleController::releaseInput)
      .method("gearName", &VehicleController::gearName)
      .method("isReversing", &VehicleController::isReversing)
      .method("frozen", &VehicleController::frozen);
}

// ---- input --------------------------------------------------------------------------------

void VehicleController::setInput(const VehicleInput& input) {
  injectedInput_ = input.clamped();
  injected_ = true;
}
void VehicleController::setThrottle(float v) {
  // Changes one value and keeps the other injected ones, so setThrottle followed by setSteer holds
  // both. Any of these setters also shuts out the live input until releaseInput().
  injectedInput_.throttle = v;
  setInput(injectedInput_);
}
void VehicleController::setBrake(float v) {
  injectedInput_.brake = v;
  setInput(injectedInput_);
}
void VehicleController::setSteer(float v) {
  injectedInput_.steer = v;
  setInput(injectedInput_);
}
void VehicleController::setHandbrake(bool on) {
  injectedInput_.handbrake = on;
  setInput(injectedInput_);
}
void VehicleController::releaseInput() {
  injected_ = false;
  // Cleared as well, or the next single setter would bring old values back with it.
  injectedInput_ = VehicleInput{};
}

void VehicleController::addInputSource(VehicleInputSource* source) {
  // A source is listed once, so adding it again does not make it read twice. The list holds plain
  // pointers: a source must be removed before it is destroyed.
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}
void VehicleController::removeInputSource(VehicleInputSource* source) {
  std::erase(sources_, source);
}

VehicleInput VehicleController::currentInput() {
  VehicleInput in;
  // Without control the input is neutral, even if values have been injected.
  if (!canControl) return in;
  if (injected_) return injectedInput_;
  if (useDeviceInput) {
    // Made on first use, so a vehicle that does not read the device never creates it.
    if (!device_) device_ = std::make_unique<DeviceVehicleInput>(engine());
    device_->readVehicleInput(in);
  }
  if (useOnScreenControls)
    if (auto* controls = engine().subsystem<VehicleControls>()) controls->read(in);
  for (VehicleInputSource* s : sources_) s->readVehicleInput(in);
  // Several sources may have added to the same reading, so it is clamped once at the end.
  return in.clamped();
}

// ---- set-up -------------------------------------------------------------------------------

RaycastVehicle* VehicleController::vehicle() const {
  // Falls back to a lookup on the object, so that callers get an answer before onStart() has
  // filled the reference.
  if (RaycastVehicle* v = vehicle_.get()) return v;
  return object().getComponent<RaycastVehicle>();
}

RigidBody* VehicleController::body() const {
  if (RigidBody* b = body_.get()) return b;
  return object().getComponent<RigidBody>();
}

bool VehicleController::frozen() const {
  RigidBody* rb = body();
  // A vehicle without a body does not count as frozen.
  return rb && rb->isKinematic;
}

void VehicleController::onCreate() {
  vehicleControls(engine());  // on-screen controls register with it as they appear
}

void VehicleController::onStart() {
  body_.reset(object().getComponent<RigidBody>());
  if (!body_) {
    logDataError(*this, {}, "needs a RigidBody on the same object");
    reportedNoBody_ = true;
  }
  if (body_ && setCenterOfMass) body_->centerOfMass = centerOfMass;
  RaycastVehicle* v = object().getComponent<RaycastVehicle>();
  if (!v) v = object().addComponent<RaycastVehicle>();
  vehicle_.reset(v);
  // Wheels that are already set up are kept as they are; `wheelNames` and `wheelTemplate` matter
  // only for an empty list.
  if (v->wheels.empty()) setUpWheels();
}

void VehicleController::setUpWheels() {
  RaycastVehicle& v = *vehicle_;
  Transform& root = transform();
  // Undoes the root's rotation, so that front and rear do not depend on which way the vehicle
  // faces in the world.
  const Quat toRoot = glm::inverse(root.rotation());
  for (const std::string& name : wheelNames) {
    Transform* t = root.find(name);
    if (!t) {
      logDataError(*this, "wheelNames", "no wheel \"" + name + "\" below it");
      // A missing wheel is reported and left out; the remaining names are still set up.
      continue;
    }
    RaycastWheel w = wheelTemplate;
    w.transform = TransformRef(t);
    w.name = name;
    // Front wheels steer, and the others drive and take the handbrake. A wheel exactly level with
    // the root counts as rear.
    const bool front = (toRoot * (t->position() - root.position())).z > 0.0f;
    w.steering = front;
    w.drive = !front;
    w.handbrake = !front;
    v.addWheel(w);
  }
}

float VehicleController::driveWheelRadius() const {
  RaycastVehicle* v = vehicle();
  if (!v) return 0.5f;
  float sum = 0.0f;
  int n = 0;
  for (const RaycastWheel& w : v->wheels)
    if (w.drive && w.radius > 0.0f) {
      sum += w.radius;
      ++n;
    }
  // The average over driven wheels with a positive radius. The fallback of 0.5 keeps the callers
  // from dividing by zero.
  return n ? sum / static_cast<float>(n) : 0.5f;
}

float VehicleController::effectiveFinalDrive() const {
  // A positive setting wins; otherwise the ratio is derived so that top speed in the last gear
  // falls at 90% of maxRpm. For 90 km/h on 0.5 m wheels the wheels turn at about 477 rpm, so with
  // maxRpm 2500 and a top gear of 1 the result is about 4.7.
  if (finalDrive > 0.0f) return finalDrive;
  const float top = gearRatios.empty() ? 1.0f : std::max(gearRatios.back(), 0.01f);
  const float v = std::max(topSpeedKmh, 1.0f) / 3.6f;
  const float wheelRpm = v / driveWheelRadius() * 60.0f / (2.0f * std::numbers::pi_v<float>);
  return 0.9f * std::max(maxRpm, 1.0f) / (wheelRpm * top);
}

float VehicleController::torqueCurve(float rpm) const {
  // A diesel's shape: strong low down, flat in the middle, cut at the governed maximum.
  struct Point {
    float at, share;
  };
  static constexpr Point kCurve[] = {
      {0.0f, 0.6f}, {0.45f, 1.0f}, {0.75f, 1.0f}, {0.95f, 0.75f}, {1.0f, 0.0f}};
  // Revs are taken as a share of maxRpm and interpolated between the points on either side. At
  // 0.85, halfway between 0.75 and 0.95, the share of torque is 0.875; above 1 it is 0.
  const float x = rpm / std::max(maxRpm, 1.0f);
  if (x <= 0.0f) return kCurve[0].share;
  for (std::size_t i = 1; i < std::size(kCurve); ++i)
    if (x <= kCurve[i].at) {
      const Point& a = kCurve[i - 1];
      const Point& b = kCurve[i];
      return a.share + (b.share - a.share) * (x - a.at) / (b.at - a.at);
    }
  return 0.0f;
}

std::string VehicleController::gearName() const {
  if (gear < 0) return "R";
  if (gear == 0) return "N";
  return std::to_string(gear);
}

void VehicleController::resetDrive() {
  // Leaves the gear and the steering as they are; only pedals, timers, revs and the shown speed
  // start afresh.
  throttleInput = brakeInput = 0.0f;
  handbrakeInput = false;
  shiftTimer_ = reverseTimer_ = 0.0f;
  engineRpm = idleRpm;
  speedKmh = 0.0f;
}

// ---- the drive, once per physics step -------------------------------------------------------

void VehicleController::onPhysicsStep() {
  RaycastVehicle* v = vehicle_.get();
  RigidBody* rb = body_.get();
  if (!v || !rb) return;
  const int n = v->wheelCount();
  if (rb->isKinematic) {
    // Frozen: whatever the driver does now must not be waiting when it is released.
    resetDrive();
    v->resetWheels();
    return;
  }
  const float dt = time().deltaTime;
  const VehicleInput want = currentInput();
  // The most an input may move in this step. With pedalSpeed 4 and a step of 0.02 s that is 0.08,
  // so a full press takes 13 steps.
  const float pedal = std::max(pedalSpeed, 0.0f) * dt;
  throttleInput = moveTowards(throttleInput, want.throttle, pedal);
  brakeInput = moveTowards(brakeInput, want.brake, pedal);
  steerInput = moveTowards(steerInput, want.steer, pedal);
  handbrakeInput = want.handbrake;

  const float speed = v->currentSpeedKmh();
  const float absSpeed = std::abs(speed);
  speedKmh = speed;
  const int gears = static_cast<int>(gearRatios.size());
  if (gears == 0) gear = 1;

  // Direction: braking at a standstill engages reverse, the throttle at a standstill forward.
  const bool still = absSpeed < kStillKmh;
  if (gear >= 1) {
    if (still && brakeInput > 0.1f && throttleInput < kPedalOn) {
      // The brake has to stay down for kReverseDelay without a break, since any step that fails
      // the test sets the timer back to zero. An ordinary stop therefore does not slip into
      // reverse at once.
      reverseTimer_ += dt;
      if (reverseTimer_ >= kReverseDelay) {
        gear = -1;
        reverseTimer_ = 0.0f;
        shiftTimer_ = 0.0f;
      }
    } else {
      reverseTimer_ = 0.0f;
    }
  } else if (still && throttleInput > 0.1f && brakeInput < kPedalOn) {
    gear = 1;
    shiftTimer_ = 0.0f;
  } else if (gear == 0) {
    gear = 1;
  }
  const bool reversing = gear < 0;
  // In reverse the pedals swap roles: the brake drives backwards and the throttle stops the
  // vehicle.
  const float drivePedal = reversing ? brakeInput : throttleInput;
  const float stopPedal = reversing ? throttleInput : brakeInput;

  // Automatic gearbox.
  const float radius = driveWheelRadius();
  const float final = effectiveFinalDrive();
  // Speed in km/h becomes m/s, then turns of the wheel per minute. The revs follow from road speed
  // alone, not from any spin of the wheels.
  const float wheelRpm = absSpeed / 3.6f / radius * 60.0f / (2.0f * std::numbers::pi_v<float>);
  auto ratioOf = [&](int g) {
    if (g < 0) return reverseRatio;
    if (gears == 0) return 1.0f;
    return gearRatios[static_cast<std::size_t>(std::clamp(g, 1, gears) - 1)];
  };
  auto rpmIn = [&](int g) { return wheelRpm * ratioOf(g) * final; };
  // No new shift is considered while one is running, so gears change one at a time.
  if (shiftTimer_ > 0.0f) {
    shiftTimer_ -= dt;
  } else if (!reversing && gears > 0) {
    if (gear < gears && rpmIn(gear) > shiftUpRpm && drivePedal > kPedalOn) {
      ++gear;
      shiftTimer_ = shiftTime;
    } else if (gear > 1 && rpmIn(gear) < shiftDownRpm && rpmIn(gear - 1) < shiftUpRpm * 0.95f) {
      // Shifts down only if the lower gear would stay clear of the upshift point. With shiftUpRpm
      // 2000, a gear that would turn at 1950 is refused because the bound is 1900; otherwise the
      // box could hop between the two.
      --gear;
      shiftTimer_ = shiftTime * 0.5f;
    }
  }
  // Brings the gear back into the range of the list, which may have been changed from outside
  // since the last step.
  gear = reversing ? -1 : std::clamp(gear, 1, std::max(gears, 1));
  const float ratio = ratioOf(gear);
  const bool shifting = shiftTimer_ > 0.0f;
  // Below idle the clutch slips: the engine runs up with the pedal.
  engineRpm = std::max(rpmIn(gear),
                       idleRpm + drivePedal * (shiftDownRpm - idleRpm) * (still ? 1.0f : 0.0f));
  // Keeps idle as the floor even if shiftDownRpm is set below idleRpm, which would make the pedal
  // term lower the revs.
  engineRpm = std::max(engineRpm, idleRpm);

  // Drive force at the wheels, faded out near the speed limit of the direction.
  const float limit = reversing ? maxReverseSpeedKmh : topSpeedKmh;
  // When rolling against the chosen direction the limit does not apply, so the engine can use full
  // force to turn the motion round.
  const bool movingOurWay = reversing ? speed <= 0.0f : speed >= 0.0f;
  const float governor =
      movingOurWay ? std::clamp((limit - absSpeed) / kGovernorBandKmh, 0.0f, 1.0f) : 1.0f;
  // No torque reaches the wheels during a shift. Near the limit the governor fades it: at 98 km/h
  // with a limit of 100 it is 0.5.
  float torque = shifting ? 0.0f : maxTorque * torqueCurve(engineRpm) * drivePedal * governor;
  float driveForce = torque * ratio * final * std::clamp(efficiency, 0.0f, 1.0f) / radius;
  if (reversing) driveForce = -driveForce;

  int driven = 0, handbraked = 0;
  for (const RaycastWheel& w : v->wheels) {
    driven += w.drive ? 1 : 0;
    handbraked += w.handbrake ? 1 : 0;
  }
  const float mass = std::max(rb->mass, 1.0f);
  // Brake values are split evenly, so that the wheels together slow the whole mass: deceleration 8
  // on 10000 kg with four wheels gives 20000 for each.
  const float perWheel = n > 0 ? mass / static_cast<float>(n) : 0.0f;
  float brakeAll = stopPedal * std::max(brakeDeceleration, 0.0f) * perWheel +
                   std::max(rollingResistance, 0.0f) * kGravity * perWheel;
  if (drivePedal < kPedalOn && absSpeed < kHoldKmh) brakeAll += kHoldDeceleration * perWheel;
  float engineHold = 0.0f;
  // Engine braking is a share of maxTorque sent through the same gearing as the drive, so lower
  // gears hold back harder. It acts only off the pedal and between shifts, and only on driven
  // wheels.
  if (drivePedal < kPedalOn && !shifting && absSpeed > 3.0f && driven > 0)
    engineHold = std::max(engineBraking, 0.0f) * maxTorque * ratio * final / radius /
                 static_cast<float>(driven);
  // Beyond this point the stopping pedal cuts the drive on every wheel; with both pedals down the
  // vehicle brakes.
  const bool braking = stopPedal > kPedalOn;

  for (int i = 0; i < n; ++i) {
    const RaycastWheel& w = v->wheels[static_cast<std::size_t>(i)];
    float engine =
        w.drive && driven > 0 && !braking ? driveForce / static_cast<float>(driven) : 0.0f;
    float brake = brakeAll + (w.drive ? engineHold : 0.0f);
    float slip = w.frictionSlip;
    if (w.handbrake && handbrakeInput) {
      // The drive has to be zero here, or the brake added next would be dropped below.
      engine = 0.0f;
      brake += std::max(handbrakeDeceleration, 0.0f) * mass /
               static_cast<float>(std::max(handbraked, 1));
      // Less grip lets the handbraked wheels slide. The wheel's own frictionSlip is only read, so
      // full grip returns when the handbrake is let go.
      slip *= std::clamp(handbrakeGrip, 0.0f, 1.0f);
    }
    // Bullet ignores the brake of a wheel that is being driven.
    v->applyEngineForce(i, engine);
    v->setBrake(i, engine != 0.0f ? 0.0f : brake);
    v->setFrictionSlip(i, slip);
  }

  // Steering narrows with speed.
  const float share = std::clamp(absSpeed / std::max(topSpeedKmh, 1.0f), 0.0f, 1.0f);
  // Blends from the low-speed angle to the high-speed one: with 40 and 10 degrees, half of top
  // speed allows 25.
  const float steerLimit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * share;
  // The second smoothing, in degrees per second, on top of the one already applied to steerInput.
  steerAngle = moveTowards(steerAngle, steerInput * steerLimit, std::max(steerSpeed, 0.0f) * dt);
  for (int i = 0; i < n; ++i)
    v->setSteering(i, v->wheels[static_cast<std::size_t>(i)].steering ? steerAngle : 0.0f);

  // The limiter: whatever pushes (a slope, a shove), the bus is no faster than its limit while
  // its wheels hold the road.
  const float cap = speed >= 0.0f ? topSpeedKmh : (reversing ? maxReverseSpeedKmh : topSpeedKmh);
  // With all wheels in the air the speed is left alone.
  if (absSpeed > cap && v->wheelsInContact() > 0) {
    const Vec3 along = glm::normalize(transform().forward()) * (speed >= 0.0f ? 1.0f : -1.0f);
    // Takes off only the excess along the direction of travel, so sideways and vertical motion
    // stay. At 110 km/h with a cap of 100, about 2.8 m/s is removed.
    rb->setVelocity(rb->velocity() - along * ((absSpeed - std::max(cap, 0.0f)) / 3.6f));
  }

  // Air drag.
  if (dragCoefficient > 0.0f) {
    Vec3 vel = rb->velocity();
    float s = glm::length(vel);
    // Multiplying the velocity by its own length makes drag grow with the square of speed: twice
    // as fast means four times the force. It is skipped near standstill, where it would be
    // negligible.
    if (s > 0.1f) rb->addForce(-vel * s * dragCoefficient);
  }
}

}  // namespace cl
