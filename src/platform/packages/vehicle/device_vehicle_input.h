#pragma once

#include "platform/packages/vehicle/vehicle_input_source.h"

namespace cl {

class Engine;

// Keyboard and game controller through the Input subsystem: W/Up and S/Down for the pedals,
// A/Left and D/Right to steer, Space for the hand brake; on a pad the left stick steers, the
// right and left triggers (or the stick pushed up and down) are the pedals and B the hand brake.
// Nothing without an Input subsystem.
class DeviceVehicleInput : public VehicleInputSource {
 public:
  explicit DeviceVehicleInput(Engine& engine) : engine_(engine) {}
  void readVehicleInput(VehicleInput& input) override;

 private:
  Engine& engine_;
};

}  // namespace cl
