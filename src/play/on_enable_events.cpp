#include "play/on_enable_events.h"

#include "platform/engine/reflection.h"

namespace cl {

void OnEnableEvents::reflect(TypeBuilder<OnEnableEvents>& t) {
  t.field("onEnabled", &OnEnableEvents::onEnabled)
      .field("delay", &OnEnableEvents::delay)
      .method("Fire", &OnEnableEvents::Fire);
}

void OnEnableEvents::onEnable() {
  if (delay > 0.0f)
    invoke("Fire", delay);
  else
    Fire();
}

// Hidden before its time: the calls wait for the next showing.
void OnEnableEvents::onDisable() {
  cancelInvoke("Fire");
}

void OnEnableEvents::Fire() {
  onEnabled.invoke();
}

}  // namespace cl
