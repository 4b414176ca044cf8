/*
 * Runs the camera lookup as a routine begun at start, so cm may stay empty until that frame has
 * ended.
 */
#include "menu/drag_camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void DragCamera::reflect(TypeBuilder<DragCamera>& t) {
  t.field("cm", &DragCamera::cm);
}

void DragCamera::onStart() {
  startRoutine(findOrbitCamera());
}

Routine DragCamera::findOrbitCamera() {
  co_await waitEndOfFrame();
  if (!cm)
    if (SceneObject* orbit = engine().findByName(kOrbitCameraName))
      cm = Ref<CameraMove>(orbit->getComponent<CameraMove>());
  if (!cm) setEnabled(false);
}

}  // namespace cl
