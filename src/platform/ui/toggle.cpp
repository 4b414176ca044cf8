/*
 * Keeps an on/off state and its check graphic in step: click goes through setIsOn, and both
 * setters end up in updateCheck.
 */
#include "platform/ui/toggle.h"

#include "platform/engine/reflection.h"

namespace cl {

void Toggle::reflect(TypeBuilder<Toggle>& t) {
  t.field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .method("SetIsOn", &Toggle::setIsOn);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  updateCheck();
  // Listeners run last, when isOn() and the graphic already show the new state.
  onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  updateCheck();
}

bool Toggle::click() {
  if (!isInteractable()) return false;
  setIsOn(!isOn_);
  return true;
}

void Toggle::onCreate() { updateCheck(); }

void Toggle::updateCheck() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace cl
