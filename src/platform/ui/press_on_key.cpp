#include "platform/ui/press_on_key.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace cl {

void PressOnKey::reflect(TypeBuilder<PressOnKey>& t) {
  t.field("key", &PressOnKey::key)
      .field("controllerButton", &PressOnKey::controllerButton)
      .field("button", &PressOnKey::button);
}

Button* PressOnKey::target() const {
  if (Button* b = button.get()) return b;
  return object().getComponent<Button>();
}

std::vector<PressTrigger> PressOnKey::triggers() const {
  std::vector<PressTrigger> out;
  if (std::optional<Key> k = keyFromName(key)) out.emplace_back(*k);
  if (std::optional<ControllerButton> b = controllerButtonFromName(controllerButton))
    out.emplace_back(*b);
  return out;
}

void PressOnKey::onEnable() {
  if (!key.empty() && !keyFromName(key))
    engine().log().error("PressOnKey at " + object().path() + ": unknown key \"" + key + "\"");
  if (!controllerButton.empty() && !controllerButtonFromName(controllerButton))
    engine().log().error("PressOnKey at " + object().path() + ": unknown controller button \"" +
                         controllerButton + "\"");
  if (UiSystem* ui = engine().subsystem<UiSystem>()) ui->addKeyPress(this);
}

void PressOnKey::onDisable() {
  if (UiSystem* ui = engine().subsystem<UiSystem>()) ui->removeKeyPress(this);
}

}  // namespace cl
