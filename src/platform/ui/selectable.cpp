/*
 * Decides whether a widget can be operated and writes the matching colour to its graphic's
 * stateTint: disabled wins over pressed, and pressed over normal. setPressed() recolours at once,
 * while a direct write to interactable shows only at the next updateTint().
 */
#include "platform/ui/selectable.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace cl {

void Selectable::reflect(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::isInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the widget's own object, so a group there counts too. One active group with
  // interactable off is enough at any height; a disabled group is ignored.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (CanvasGroup* g : t->object().getComponents<CanvasGroup>())
      if (g->isActiveAndEnabled() && !g->interactable) return false;
  return true;
}

void Selectable::updateTint(bool groupsAllow, Graphic* ownGraphic) {
  Graphic* g = targetGraphic.get();
  if (!g) g = ownGraphic;
  if (!g) return;
  // groupsAllow replaces the walk up the parents in isInteractable(); the widget's own flag and
  // active state are still checked here.
  bool on = groupsAllow && interactable && isActiveAndEnabled();
  g->stateTint = !on ? disabledColor : pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

void Selectable::setPressed(bool pressed) {
  pressed_ = pressed;
  updateTint();
}

void Selectable::updateTint() {
  Graphic* g = graphic();
  if (!g) return;
  g->stateTint = !isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace cl
