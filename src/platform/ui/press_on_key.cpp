/*
 * Ties a key or a controller button, both given by name, to a Button. While enabled, the component
 * is registered with the UiSystem, which can then ask it for wentDown() and target(); it clicks
 * nothing itself.
 */
#include "platform/ui/press_on_key.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/input/input.h"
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

bool PressOnKey::wentDown(const Input& input) const {
  // A name that does not resolve simply never matches, so a bad key name still leaves the
  // controller button working.
  if (std::optional<Key> k = keyFromName(key); k && input.keyPressed(*k)) return true;
  std::optional<ControllerButton> b = controllerButtonFromName(controllerButton);
  return b && input.controllerButtonPressed(*b);
}

void PressOnKey::onEnable() {
  // Reported here because wentDown() passes over unknown names silently; an empty name is no error
  // and leaves that input unused.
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
