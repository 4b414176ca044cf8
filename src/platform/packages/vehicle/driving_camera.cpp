/*
 * Follows a vehicle with two damped points, the camera's position and the point it looks at. Each
 * late update computes where both should be from the vehicle's heading, speed and the chosen view,
 * then moves them part of the way there. The first placement after enabling, and a change of
 * target through setTarget, skip the damping and jump.
 */
#include "platform/packages/vehicle/driving_camera.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/smooth_damp.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/rigid_body.h"

namespace cl {

void DrivingCamera::reflect(TypeBuilder<DrivingCamera>& t) {
  t.field("target", &DrivingCamera::target)
      .field("view", &DrivingCamera::view)
      .field("chaseDistance", &DrivingCamera::chaseDistance)
      .field("chaseHeight", &DrivingCamera::chaseHeight)
      .field("closeDistance", &DrivingCamera::closeDistance)
      .field("closeHeight", &DrivingCamera::closeHeight)
      .field("lookHeight", &DrivingCamera::lookHeight)
      .field("lookAhead", &DrivingCamera::lookAhead)
      .field("speedLookAhead", &DrivingCamera::speedLookAhead)
      .field("smoothTime", &DrivingCamera::smoothTime)
      .method("switchView", &DrivingCamera::switchView)
      .method("setView", &DrivingCamera::setView)
      .method("snap", &DrivingCamera::snap);
}

void DrivingCamera::setTarget(VehicleController* vehicle) {
  // The target has to be set first, because snap() reads it; with a null target the camera stays
  // where it is.
  target.reset(vehicle);
  snap();
}

void DrivingCamera::switchView() {
  view = view == DrivingCameraView::Chase ? DrivingCameraView::Close : DrivingCameraView::Chase;
}

void DrivingCamera::setView(int v) {
  // Checked before the cast, so the enum never holds a value without a view; a bad number keeps
  // the current one.
  if (v < 0 || v > 1) {
    log().error("DrivingCamera on " + object().path() + ": no view " + std::to_string(v) +
                " (0 chase, 1 close)");
    return;
  }
  view = static_cast<DrivingCameraView>(v);
}

// Returns false without a target and then leaves both outputs unwritten, so callers must test the
// result before using them.
bool DrivingCamera::desired(Vec3& position, Vec3& lookPoint) const {
  VehicleController* v = target.get();
  if (!v) return false;
  const Transform& t = v->transform();
  const Vec3 origin = t.position();
  // Heading only: the camera should not pitch and roll with the body.
  Vec3 forward = t.forward();
  forward.y = 0.0f;
  // A vehicle pointing almost straight up or down has no usable heading, and normalizing a
  // near-zero vector would give NaN; world +Z stands in.
  forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : Vec3(0, 0, 1);
  const bool close = view == DrivingCameraView::Close;
  const float distance = close ? closeDistance : chaseDistance;
  const float height = close ? closeHeight : chaseHeight;
  // From km/h to m/s, without sign, so reversing also looks further ahead. At 72 km/h this is 20
  // m/s, which with the default fields puts the look point 4 + 20 * 0.25 = 9 m ahead.
  const float speed = std::abs(v->speedKmh) / 3.6f;
  position = origin - forward * distance + Vec3(0.0f, height, 0.0f);
  lookPoint =
      origin + forward * (lookAhead + speed * speedLookAhead) + Vec3(0.0f, lookHeight, 0.0f);
  return true;
}

void DrivingCamera::snap() {
  Vec3 p, look;
  if (!desired(p, look)) return;
  // Spring speed left over from before the jump would carry the camera past its new place.
  velocity_ = lookVelocity_ = Vec3(0.0f);
  look_ = look;
  transform().setPositionAndRotation(p, lookRotation(look - p));
  placed_ = true;
}

void DrivingCamera::onEnable() {
  placed_ = false;  // shown again: start where it should be, not where it was left
}

void DrivingCamera::onLateUpdate() {
  Vec3 p, look;
  if (!desired(p, look)) return;
  // Stays false while there is no target, so the camera jumps to the first one that appears
  // instead of gliding over.
  if (!placed_) {
    snap();
    return;
  }
  const float dt = time().deltaTime;
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0.0f)) return;
  Vec3 at = smoothDamp(transform().position(), p, velocity_, smoothTime, dt);
  // Half the smoothing time lets the view turn to the vehicle sooner than the camera body catches
  // up.
  look_ = smoothDamp(look_, look, lookVelocity_, smoothTime * 0.5f, dt);
  Vec3 dir = look_ - at;
  // When the two damped points nearly meet there is no direction to look along, so the undamped
  // one is used.
  if (glm::length(dir) < 1e-3f) dir = look - p;
  transform().setPositionAndRotation(at, lookRotation(dir));
}

}  // namespace cl
