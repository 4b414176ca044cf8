/*
 * Turns a held button into one full-strength input: a pedal, a steering direction or the
 * handbrake. The state `pressing` is worked out again by refresh() from the UI press, the held_
 * flag and, for the accelerator, the device input.
 */
#include "platform/packages/vehicle/race_button.h"

#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/device_vehicle_input.h"

#include "platform/engine/engine.h"
#include "platform/packages/vehicle/vehicle_controls.h"

namespace cl {

void RaceButton::reflect(TypeBuilder<RaceButton>& t) {
  t.field("role", &RaceButton::role)
      .field("pressing", &RaceButton::pressing)
      .method("press", &RaceButton::press)
      .method("release", &RaceButton::release);
}

void RaceButton::readVehicleInput(VehicleInput& in) {
  // Refreshed first, so that the reader gets the state of this moment and not that of the last
  // update.
  refresh();
  if (!pressing) return;
  VehicleInput mine;
  switch (role) {
    case RaceButtonRole::Gas:
      mine.throttle = 1.0f;
      break;
    case RaceButtonRole::Brake:
      mine.brake = 1.0f;
      break;
    case RaceButtonRole::Left:
      mine.steer = -1.0f;
      break;
    case RaceButtonRole::Right:
      mine.steer = 1.0f;
      break;
    case RaceButtonRole::Handbrake:
      mine.handbrake = true;
      break;
  }
  in.merge(mine);
}

void RaceButton::onEnable() {
  vehicleControls(engine()).addSource(*this);
}

void RaceButton::onDisable() {
  // A hidden button lets go: it cannot see the finger lift any more.
  held_ = false;
  pressing = false;
  // The UI's own press has to go too, or isHeld() would still be true when the button is shown
  // again.
  if (pressed()) setPressed(false);
  if (auto* c = engine().subsystem<VehicleControls>()) c->removeSource(*this);
}

void RaceButton::onUpdate() {
  refresh();
}

void RaceButton::refresh() {
  bool device = false;
  if (role == RaceButtonRole::Gas && isActiveAndEnabled()) {
    VehicleInput keys;
    DeviceVehicleInput(engine()).readVehicleInput(keys);
    // An analogue pedal counts as pressed only beyond half its travel: 0.5 is off, 0.6 is on.
    device = keys.throttle > 0.5f;
  }
  pressing = (isHeld() || device) && isActiveAndEnabled();
}

}  // namespace cl
