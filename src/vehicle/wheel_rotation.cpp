/*
 * Takes the turn per frame from the start frame's length and applies it on each update.
 */
#include "vehicle/wheel_rotation.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void WheelRotation::reflect(TypeBuilder<WheelRotation>& t) {
  t.field("speed", &WheelRotation::speed).method("wheelrotate", &WheelRotation::wheelrotate);
}

void WheelRotation::wheelrotate() {
  transform().rotate(Vec3(1.0f, 0.0f, 0.0f), speed * 500.0f, Space::Self);
}

void WheelRotation::onStart() {
  // A 0.02 s frame gives 0.02 × 500 = 10 degrees.
  speed = time().deltaTime;
}

void WheelRotation::onUpdate() {
  wheelrotate();
}

}  // namespace cl
