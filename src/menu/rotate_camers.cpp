/*
 * Turns an object around a pivot by a step x that carries over from frame to frame. Each update
 * first eases x and the main camera's field of view towards the dragged or the idle values, then
 * applies x as a rotation, so input changes the speed of the turn and not the angle directly.
 */
#include "menu/rotate_camers.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace cl {

void RotateCamers::reflect(TypeBuilder<RotateCamers>& t) {
  t.field("x", &RotateCamers::x)
      .field("y", &RotateCamers::y)
      .field("cameraRotateSpeed", &RotateCamers::cameraRotateSpeed)
      .field("VehicleModels", &RotateCamers::VehicleModels)
      .field("flag", &RotateCamers::flag);
}

void RotateCamers::onUpdate() {
  const float dt = time().deltaTime;
  // Both shares are capped at 1 so that a long frame reaches the goal without overshooting it. A
  // frame of 0.02 s gives t1 = 0.06 and t2 = 0.02.
  const float t1 = std::clamp(dt * 3.0f, 0.0f, 1.0f), t2 = std::clamp(dt, 0.0f, 1.0f);
  Input* input = engine().subsystem<Input>();
  Camera* main = Camera::main(engine());
  auto zoomTowards = [&](float fov) {
    if (main) main->fieldOfView += (fov - main->fieldOfView) * t2;
  };
  // A single finger that rests without moving enters neither easing, so x and the zoom hold their
  // last values.
  if (input && input->touchCount() == 1) {
    const Touch& touch = input->touch(0);
    if (touch.phase == TouchPhase::Moved) {
      x += (cameraRotateSpeed * std::clamp(touch.deltaPosition.x, -2.0f, 2.0f) - x) * t1;
      if (main) main->fieldOfView = std::clamp(main->fieldOfView, kZoomedIn, kZoomedOut);
      zoomTowards(kZoomedIn);
    }
  } else {
    // With the default speed the idle goal is 5 * 0.02 = 0.1 degrees per frame.
    x += (cameraRotateSpeed * 0.02f - x) * t1;
    zoomTowards(kZoomedOut);
  }
  if (Transform* pivot = VehicleModels.get())
    transform().rotateAround(pivot->position(), Vec3(0, 1, 0), x);
}

}  // namespace cl
