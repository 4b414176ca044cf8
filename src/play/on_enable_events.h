#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A scene helper that runs its bound calls each time its object is shown, after `delay` scaled
// seconds (at once when 0). A Winter level's start uses it to release the bus and show the
// controls once its banner has been up for a moment.
class OnEnableEvents : public Behaviour {
 public:
  Event<> onEnabled;
  float delay = 0.0f;

  static void reflect(TypeBuilder<OnEnableEvents>& t);

  void onEnable() override;
  void onDisable() override;
  void Fire();
};

}  // namespace cl
