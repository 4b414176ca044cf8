#pragma once

#include "platform/packages/vehicle/vehicle_input.h"

namespace cl {

// Anything a vehicle can be driven from: keys and pads, on-screen controls, a test or an AI.
class VehicleInputSource {
 public:
  virtual ~VehicleInputSource() = default;
  // Merges this source's wishes of the moment into `input` (see VehicleInput::merge).
  virtual void readVehicleInput(VehicleInput& input) = 0;
};

}  // namespace cl
