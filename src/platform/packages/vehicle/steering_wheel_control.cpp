/*
 * Turns a finger's circling round the wheel's centre into a steering angle, and that angle into a
 * steer value of -1 to 1. onUpdate() follows the finger, or lets the angle run back to zero, and
 * then turns the picture. An angle set through setAngle() stays until release() or until a finger
 * takes hold.
 */
#include "platform/packages/vehicle/steering_wheel_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/vehicle_controls.h"
#include "platform/ui/rect_transform.h"

namespace cl {
namespace {
// Below this distance from the centre (pixels) the finger's angle is too jumpy to follow.
constexpr float kMinRadius = 8.0f;
}  // namespace

void SteeringWheelControl::reflect(TypeBuilder<SteeringWheelControl>& t) {
  t.field("maxAngle", &SteeringWheelControl::maxAngle)
      .field("returnSpeed", &SteeringWheelControl::returnSpeed)
      .field("wheel", &SteeringWheelControl::wheel)
      .method("setAngle", &SteeringWheelControl::setAngle)
      .method("release", &SteeringWheelControl::release)
      .method("steer", &SteeringWheelControl::steer);
}

float SteeringWheelControl::steer() const {
  // Written as a negation so that a NaN maxAngle also gives 0 instead of a bad division.
  if (!(maxAngle > 0.0f)) return 0.0f;
  return std::clamp(angle_ / maxAngle, -1.0f, 1.0f);
}

void SteeringWheelControl::setAngle(float degrees) {
  const float limit = std::max(maxAngle, 0.0f);
  angle_ = std::isnan(degrees) ? 0.0f : std::clamp(degrees, -limit, limit);
  injected_ = true;
}

void SteeringWheelControl::release() {
  injected_ = false;
  grabbing_ = false;
  touch_.release();
}

void SteeringWheelControl::readVehicleInput(VehicleInput& in) {
  VehicleInput mine;
  mine.steer = steer();
  in.merge(mine);
}

void SteeringWheelControl::onEnable() {
  vehicleControls(engine()).addSource(*this);
}

void SteeringWheelControl::onDisable() {
  release();
  angle_ = 0.0f;
  if (auto* c = engine().subsystem<VehicleControls>()) c->removeSource(*this);
}

void SteeringWheelControl::onUpdate() {
  Vec2 p;
  const bool held = touch_.update(*this, p);
  if (held) {
    injected_ = false;
    auto* rect = object().getComponent<RectTransform>();
    // Without a RectTransform the object's own position serves as the centre.
    Vec2 d = p - (rect ? rect->screenCenter() : Vec2(transform().position()));
    if (glm::length(d) >= kMinRadius) {
      float a = glm::degrees(std::atan2(d.y, d.x));
      if (grabbing_) {
        float delta = a - lastPointerAngle_;
        // The pointer angle jumps at half a turn. From 179 to -179 degrees delta is -358, which
        // becomes the true step of 2.
        if (delta > 180.0f) delta -= 360.0f;
        if (delta < -180.0f) delta += 360.0f;
        const float limit = std::max(maxAngle, 0.0f);
        angle_ =
            std::clamp(angle_ - delta, -limit, limit);  // screen y is up: clockwise is negative
      }
      // The first touch only records where the finger is, so the wheel does not jump to it.
      lastPointerAngle_ = a;
      grabbing_ = true;
    }
  } else {
    grabbing_ = false;
    if (!injected_) {
      float step = std::max(returnSpeed, 0.0f) * time().deltaTime;
      // Stops exactly at zero from either side: 5 degrees with a step of 9 gives 0, not -4.
      angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
    }
  }
  Transform* picture = wheel ? wheel.get() : &transform();
  picture->setLocalRotation(angleAxis(-angle_, Vec3(0, 0, 1)));
}

}  // namespace cl
