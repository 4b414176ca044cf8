#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/vehicle/vehicle_input_source.h"

namespace cl {

// Steers from the device's sideways tilt (VehicleControls::tilt) while it is showing.
class TiltControl : public Behaviour, public VehicleInputSource {
 public:
  float sensitivity = 2.0f;  // steer per unit of tilt
  float deadZone = 0.05f;

  static void reflect(TypeBuilder<TiltControl>& t);

  float steer() const;
  void readVehicleInput(VehicleInput& input) override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace cl
