#include "platform/ui/press_on_key.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace cl {

void PressOnKey::reflect(TypeBuilder<PressOnKey>& t) {
  t.field("key", &PressOnKey::key).field("button", &PressOnKey::button);
}

Button* PressOnKey::target() const {
  if (Button* b = button.get()) return b;
  return object().getComponent<Button>();
}

std::optional<Key> PressOnKey::parsedKey() const {
  return keyFromName(key);
}

void PressOnKey::onEnable() {
  if (!parsedKey())
    engine().log().error("PressOnKey at " + object().path() + ": unknown key \"" + key + "\"");
  if (UiSystem* ui = engine().subsystem<UiSystem>()) ui->addKeyPress(this);
}

void PressOnKey::onDisable() {
  if (UiSystem* ui = engine().subsystem<UiSystem>()) ui->removeKeyPress(this);
}

}  // namespace cl
