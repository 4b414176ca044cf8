#pragma once

#include "menu/camera_move.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Finds the orbit camera it controls by the object name "Camera-4-Orbit" once the first frame
// has ended, unless the scene set it; without one it disables itself.
class DragCamera : public Behaviour {
 public:
  static constexpr const char* kOrbitCameraName = "Camera-4-Orbit";

  Ref<CameraMove> cm;

  static void reflect(TypeBuilder<DragCamera>& t);

  void onStart() override;

 private:
  Routine findOrbitCamera();
};

}  // namespace cl
