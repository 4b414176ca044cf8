/*
 * Combines the wishes of several sources; merge() limits nothing, so clamped() belongs after the
 * last merge.
 */
#include "platform/packages/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace cl {
namespace {
float clampOr0(float v, float lo, float hi) {
  return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi);
}
}  // namespace

void VehicleInput::merge(const VehicleInput& o) {
  throttle = std::max(throttle, o.throttle);
  brake = std::max(brake, o.brake);
  // Steering of 0.8 and 0.7 gives 1.5 here, which clamped() cuts to 1; opposite wishes cancel out.
  steer += o.steer;
  handbrake = handbrake || o.handbrake;
}

VehicleInput VehicleInput::clamped() const {
  VehicleInput c = *this;
  c.throttle = clampOr0(throttle, 0.0f, 1.0f);
  c.brake = clampOr0(brake, 0.0f, 1.0f);
  c.steer = clampOr0(steer, -1.0f, 1.0f);
  return c;
}

}  // namespace cl
