#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"

namespace cl {

class DrivingCamera;
class Text;
class VehicleController;

// Writes a vehicle's speed ("NN km/h") and gear ("R", "1".."5") into two texts every frame.
// The vehicle is `vehicle`, or else the one `camera` follows.
class SpeedReadout : public Behaviour {
 public:
  Ref<VehicleController> vehicle;
  Ref<DrivingCamera> camera;
  Ref<Text> speedText;
  Ref<Text> gearText;

  static void reflect(TypeBuilder<SpeedReadout>& t);

  VehicleController* shown() const;
  static std::string speedLabel(float kmh);

  void onUpdate() override;
};

}  // namespace cl
