#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Circles its object slowly around the shown vehicle (VehicleModels' position, about the world
// up axis). One moving finger (or a mouse drag) spins it with the drag and zooms the main
// camera in to a field of view of 50; without one it settles back to the slow turn and 60.
class RotateCamers : public Behaviour {
 public:
  float x = 0.0f;  // current spin step, degrees per frame
  float y = 0.0f;  // not used by the code
  float cameraRotateSpeed = 5.0f;
  TransformRef VehicleModels;
  bool flag = true;  // not used by the code

  static constexpr float kZoomedIn = 50.0f;
  static constexpr float kZoomedOut = 60.0f;

  static void reflect(TypeBuilder<RotateCamers>& t);

  void onUpdate() override;
};

}  // namespace cl
