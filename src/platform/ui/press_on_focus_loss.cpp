/*
 * Turns loss of focus and an application pause into a click on the Button beside it; when both
 * arrive, the second does nothing if the first click stopped game time.
 */
#include "platform/ui/press_on_focus_loss.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/ui/button.h"

namespace cl {

void PressOnFocusLoss::reflect(TypeBuilder<PressOnFocusLoss>&) {}

void PressOnFocusLoss::onApplicationFocus(bool focused) {
  if (!focused) press();
}

void PressOnFocusLoss::onApplicationPause(bool paused) {
  if (paused) press();
}

void PressOnFocusLoss::press() {
  if (engine().timeScale() <= 0.0f) return;
  if (Button* button = object().getComponent<Button>()) button->click();
}

}  // namespace cl
