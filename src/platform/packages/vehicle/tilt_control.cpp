/*
 * Turns the tilt reported by VehicleControls into a steer value, worked out afresh at each read.
 */
#include "platform/packages/vehicle/tilt_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/vehicle_controls.h"

namespace cl {

void TiltControl::reflect(TypeBuilder<TiltControl>& t) {
  t.field("sensitivity", &TiltControl::sensitivity)
      .field("deadZone", &TiltControl::deadZone)
      .method("steer", &TiltControl::steer);
}

float TiltControl::steer() const {
  auto* controls = engine().subsystem<VehicleControls>();
  if (!controls) return 0.0f;
  float t = controls->tilt();
  // Kept below 1, so that a full tilt still steers.
  float dz = std::clamp(deadZone, 0.0f, 0.99f);
  if (std::abs(t) <= dz) return 0.0f;
  // Taking the dead zone off lets steering start from zero at its edge: tilt 0.25, dead zone 0.05
  // and sensitivity 2 give 0.4.
  return std::clamp((t - std::copysign(dz, t)) * sensitivity, -1.0f, 1.0f);
}

void TiltControl::readVehicleInput(VehicleInput& in) {
  VehicleInput mine;
  mine.steer = steer();
  in.merge(mine);
}

void TiltControl::onEnable() {
  vehicleControls(engine()).addSource(*this);
}

void TiltControl::onDisable() {
  if (auto* c = engine().subsystem<VehicleControls>()) c->removeSource(*this);
}

}  // namespace cl
