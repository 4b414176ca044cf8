/*
 * Reads the devices afresh on each call into a local input and merges that into the caller's. Keys
 * give full values; the pad counts only when one is connected.
 */
#include "platform/packages/vehicle/device_vehicle_input.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace cl {

void DeviceVehicleInput::readVehicleInput(VehicleInput& in) {
  const Input* input = engine_.subsystem<Input>();
  if (!input) return;
  VehicleInput mine;
  auto held = [&](Key a, Key b) { return input->keyHeld(a) || input->keyHeld(b); };
  mine.throttle = held(Key::W, Key::Up) ? 1.0f : 0.0f;
  mine.brake = held(Key::S, Key::Down) ? 1.0f : 0.0f;
  // Opposite keys cancel out: 1 - 1 = 0.
  mine.steer = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
  mine.handbrake = input->keyHeld(Key::Space);
  if (input->controllerCount() > 0) {
    const float stickY = input->controllerAxis(ControllerAxis::LeftY);
    VehicleInput pad;
    pad.steer = input->controllerAxis(ControllerAxis::LeftX);
    pad.throttle = std::max(input->controllerAxis(ControllerAxis::TriggerRight), stickY);
    // The stronger of trigger and stick wins: trigger 0.3 with the stick at -0.8 brakes by 0.8.
    pad.brake = std::max(input->controllerAxis(ControllerAxis::TriggerLeft), -stickY);
    pad.handbrake = input->controllerButton(ControllerButton::B);
    mine.merge(pad);
  }
  in.merge(mine.clamped());
}

}  // namespace cl
