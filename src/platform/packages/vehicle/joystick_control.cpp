/*
 * Turns a touch drag, or a value injected by code, into steering and pedal input. Each update
 * stores a stick position within the unit circle and moves the handle to match; readVehicleInput
 * later applies the dead zone and merges the result into the shared input. The control is
 * registered as an input source only while enabled.
 */
#include "platform/packages/vehicle/joystick_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/vehicle_controls.h"
#include "platform/ui/rect_transform.h"

namespace cl {
namespace {
// Longer vectors are pulled back to the rim with their direction kept: (3, 4) becomes (0.6, 0.8).
// NaN counts as centred.
Vec2 insideUnitCircle(Vec2 v) {
  if (std::isnan(v.x) || std::isnan(v.y)) return Vec2(0.0f);
  float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}
// Rescales what lies beyond the dead zone so that output starts from 0 without a step and still
// reaches 1: with dz 0.2, an input of 0.6 gives 0.5. The 0.99 cap keeps the divisor above zero.
float withDeadZone(float v, float dz) {
  dz = std::clamp(dz, 0.0f, 0.99f);
  if (std::abs(v) <= dz) return 0.0f;
  return (v - std::copysign(dz, v)) / (1.0f - dz);
}
}  // namespace

void JoystickControl::reflect(TypeBuilder<JoystickControl>& t) {
  t.field("radius", &JoystickControl::radius)
      .field("deadZone", &JoystickControl::deadZone)
      .field("handle", &JoystickControl::handle)
      .method("setX", &JoystickControl::setX)
      .method("setY", &JoystickControl::setY)
      .method("release", &JoystickControl::release);
}

void JoystickControl::setValue(Vec2 v) {
  value_ = insideUnitCircle(v);
  // Keeps onUpdate from centring the stick while no finger is on it; a touch or release() ends
  // this.
  injected_ = true;
}

void JoystickControl::release() {
  injected_ = false;
  touch_.release();
  value_ = Vec2(0.0f);
}

float JoystickControl::radiusUnits() const {
  if (radius > 0.0f) return radius;
  auto* rect = object().getComponent<RectTransform>();
  if (!rect) return 50.0f;
  Vec2 s = rect->size();
  // Half the shorter side, and at least 1 because onUpdate divides by the radius.
  return std::max(std::min(s.x, s.y) * 0.5f, 1.0f);
}

void JoystickControl::readVehicleInput(VehicleInput& in) {
  VehicleInput mine;
  float x = withDeadZone(value_.x, deadZone), y = withDeadZone(value_.y, deadZone);
  mine.steer = x;
  // One axis drives both pedals: up is throttle, down is brake, and the other one stays 0.
  mine.throttle = std::max(y, 0.0f);
  mine.brake = std::max(-y, 0.0f);
  in.merge(mine);
}

void JoystickControl::onEnable() {
  vehicleControls(engine()).addSource(*this);
}

void JoystickControl::onDisable() {
  // Clears touch and value first, so the stick is centred when enabled again.
  release();
  if (auto* c = engine().subsystem<VehicleControls>()) c->removeSource(*this);
}

void JoystickControl::onUpdate() {
  Vec2 p;
  auto* rect = object().getComponent<RectTransform>();
  // The touch is updated before rect is tested, so its tracking goes on even without a
  // RectTransform.
  if (touch_.update(*this, p) && rect) {
    injected_ = false;
    UiRect screen = rect->screenRect();
    Vec2 local = rect->size();
    // Screen pixels per canvas unit, from the laid-out rect.
    float scale = local.x > 0.0f ? screen.width / local.x : 1.0f;
    // The drag is in pixels and the radius in canvas units. A rect 100 units wide drawn 200 pixels
    // wide has scale 2, so with radius 50 a drag of 100 pixels is full deflection.
    value_ = insideUnitCircle((p - screen.center()) / (radiusUnits() * std::max(scale, 1e-6f)));
  } else if (!injected_) {
    value_ = Vec2(0.0f);
  }
  if (Transform* h = handle.get()) h->setLocalPosition(Vec3(value_ * radiusUnits(), 0.0f));
}

}  // namespace cl
