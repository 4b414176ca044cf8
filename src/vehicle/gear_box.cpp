/*
 * Takes the step size once at start and turns the object by it every frame: a start frame of 0.02
 * seconds gives 10 degrees a frame.
 */
#include "vehicle/gear_box.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void GearBox::reflect(TypeBuilder<GearBox>& t) {
  t.field("speed", &GearBox::speed).method("wheelrotate", &GearBox::wheelrotate);
}

void GearBox::wheelrotate() {
  [[maybe_unused]] const float scale = engine().timeScale();
}

void GearBox::onStart() {
  speed = time().deltaTime;
}

void GearBox::onUpdate() {
  transform().rotate(Vec3(0.0f, 0.0f, 1.0f), speed * 500.0f, Space::Self);
}

}  // namespace cl
