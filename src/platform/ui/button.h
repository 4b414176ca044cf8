#pragma once

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace cl {

// A pressable widget. A press and release over it (through the event system, or clickPath)
// calls click(); scene bindings and code listeners hang on onClick.
// Operation: "Click".
class Button : public Selectable {
 public:
  Event<> onClick;

  static void reflect(TypeBuilder<Button>& t);

  // Invokes onClick only when the button is active, enabled and interactable; true if it did.
  bool click();
  void clickOperation() { click(); }
};

}  // namespace cl
