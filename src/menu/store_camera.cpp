/*
 * Moves a camera object towards one of several anchors held in targets. Next and Prev change only
 * the index i, and onUpdate looks the anchor up again each frame and does the moving, so a change
 * of index in mid-flight simply bends the path from wherever the object is.
 */
#include "menu/store_camera.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_helpers.h"
#include "platform/engine/transform.h"

namespace cl {

void StoreCamera::reflect(TypeBuilder<StoreCamera>& t) {
  t.field("targets", &StoreCamera::targets)
      .field("i", &StoreCamera::i)
      .field("target", &StoreCamera::target)
      .field("distance", &StoreCamera::distance)
      .method("Next", &StoreCamera::Next)
      .method("Prev", &StoreCamera::Prev);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  // fmod keeps the sign of its first operand, so the difference can lie on either side of zero and
  // needs both corrections. From 350 to 10 it is -340, which becomes +20. With a maxDelta of 5 the
  // result is 355, and with 20 or more it is 370, as the result is not wrapped.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  if (std::abs(delta) <= maxDelta) return current + delta;
  return current + std::copysign(maxDelta, delta);
}

void StoreCamera::onUpdate() {
  target = TransformRef(entry(targets, i));
  Transform* anchor = target.get();
  if (!anchor) return;  // fewer anchors than the index: nothing to fly to
  Transform& self = transform();
  distance = glm::distance(self.position(), anchor->position());
  const float angle = angleBetween(self.rotation(), anchor->rotation());
  if (distance > 0.01f || angle > 0.1f) {
    const float dt = time().deltaTime;
    // The step is a share of the remaining distance: at 0.02 s per frame it is 0.02 * 4 = 8
    // percent.
    self.setPosition(moveTowards(self.position(), anchor->position(), distance * dt * 4.0f));
    const Vec3 from = self.eulerAngles(), to = anchor->eulerAngles();
    const float step = angle * dt * 40.0f;
    self.setEulerAngles(Vec3(moveTowardsAngle(from.x, to.x, step),
                             moveTowardsAngle(from.y, to.y, step),
                             moveTowardsAngle(from.z, to.z, step)));
  } else {
    self.setRotation(anchor->rotation());
    self.setPosition(anchor->position());
  }
}

void StoreCamera::Next() {
  // The index wraps at both ends: Next goes from 3 to 0, and Prev from 0 to 3.
  i = i == kAnchors - 1 ? 0 : i + 1;
}

void StoreCamera::Prev() {
  i = i - 1 < 0 ? kAnchors - 1 : i - 1;
}

}  // namespace cl
