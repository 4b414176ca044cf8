/*
 * Turns touches, the mouse and the wheel into a yaw, a pitch and a radius, and places the camera
 * from them once per frame. onStart launches a routine that takes the first angles from the
 * transform and, after a short wait, sets the target and the starting yaw. onUpdate does nothing
 * until dragging is allowed, a target exists and the object has a Camera.
 */
#include "menu/camera_move.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace cl {

void CameraMove::reflect(TypeBuilder<CameraMove>& t) {
  using Self = CameraMove;
  t.field("target", &Self::target)
      .field("distance", &Self::distance)
      .field("cameraSpeed", &Self::cameraSpeed)
      .field("xSpeed", &Self::xSpeed)
      .field("ySpeed", &Self::ySpeed)
      .field("pinchSpeed", &Self::pinchSpeed)
      .field("lastDist", &Self::lastDist)
      .field("curDist", &Self::curDist)
      .field("yMinLimit", &Self::yMinLimit)
      .field("yMaxLimit", &Self::yMaxLimit)
      .field("xLimMin", &Self::xLimMin)
      .field("xLimMax", &Self::xLimMax)
      .field("minDistance", &Self::minDistance)
      .field("maxDistance", &Self::maxDistance)
      .field("x", &Self::x)
      .field("y", &Self::y)
      .field("canDrag", &Self::canDrag)
      .field("isGarage", &Self::isGarage)
      .field("newXValue", &Self::newXValue)
      .field("yOffset", &Self::yOffset);
}

// With limits 10 and 80, 400 becomes 40, while 800 becomes 440 after its single turn and is then
// clamped to 80.
float CameraMove::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void CameraMove::onStart() {
  startRoutine(startRoutine_());
}

Routine CameraMove::startRoutine_() {
  // The axes cross over: turning about y is the yaw kept in x, turning about x is the pitch kept
  // in y.
  const Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  // Rotation is frozen so that physics does not turn a camera whose rotation is set here.
  if (auto* body = object().getComponent<RigidBody>())
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
  co_await waitSeconds(0.3f);
  // If no object has the tag, the target from the scene stays.
  if (!isGarage)
    if (SceneObject* player = engine().findWithTag("Player"))
      target = TransformRef(&player->transform());
  // Replaces the yaw taken above, in the garage too; the pitch is left alone.
  x = newXValue;
}

void CameraMove::onUpdate() {
  Transform* pivot = target.get();
  if (!canDrag || !pivot || !object().getComponent<Camera>()) return;
  Input* input = engine().subsystem<Input>();
  if (input) {
    // The wheel's step grows with the radius: at distance 1, an axis value of 0.1 gives 1.1.
    distance = std::clamp(distance + input->axis("Mouse ScrollWheel") * distance, minDistance,
                          maxDistance);
    const int count = input->touchCount();
    if (count == 1 && input->touch(0).phase == TouchPhase::Moved) {
      touch = input->touch(0);
      // At the default xSpeed, a drag of 10 pixels turns the yaw by 10 * 175 * 0.02 = 35 degrees.
      x += touch.deltaPosition.x * xSpeed * 0.02f;
      y -= touch.deltaPosition.y * ySpeed * 0.02f;
    }
    if (count >= 2 && (input->touch(0).phase == TouchPhase::Moved ||
                       input->touch(1).phase == TouchPhase::Moved)) {
      const Touch& a = input->touch(0);
      const Touch& b = input->touch(1);
      curDist = glm::distance(a.position, b.position);
      // The step comes from how differently the fingers moved, its sign from whether their gap
      // grew since lastDist. At pinchSpeed 5, moves of 10 pixels in opposite directions give 20 *
      // 5 / 10 = 10; at the default 0 a pinch has no effect.
      const float step = glm::length(a.deltaPosition - b.deltaPosition) * pinchSpeed / 10.0f;
      distance += curDist > lastDist ? step : -step;
      lastDist = curDist;
    }
    if (count == 2) {
      x += input->axis("Mouse X") * xSpeed * 0.02f;
      y -= input->axis("Mouse Y") * ySpeed * 0.02f;
    }
  }
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  const Quat rotation = quatFromEuler(Vec3(y, x, 0.0f));
  const Vec3 wanted =
      rotation * Vec3(0.0f, 0.0f, -distance) + pivot->position() + Vec3(0.0f, yOffset, 0.0f);
  // cameraSpeed is a whole number, so the factor is 0 (the camera stays put) or 1 (it lands on the
  // wanted place at once).
  const float follow = std::clamp(static_cast<float>(cameraSpeed), 0.0f, 1.0f);
  Transform& self = transform();
  self.setPosition(glm::mix(self.position(), wanted, follow));
  self.setRotation(rotation);
}

}  // namespace cl
