/*
 * Switches off the linked control, or the Selectable on its own object when none is linked; with
 * neither, Spend does nothing.
 */
#include "play/single_use_control.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"

namespace cl {

void SingleUseControl::reflect(TypeBuilder<SingleUseControl>& t) {
  t.field("control", &SingleUseControl::control).method("Spend", &SingleUseControl::Spend);
}

void SingleUseControl::Spend() {
  Selectable* target = control ? control.get() : object().getComponent<Selectable>();
  if (target) target->interactable = false;
}

}  // namespace cl
