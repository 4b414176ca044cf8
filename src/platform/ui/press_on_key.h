#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Button;
class Input;

// Presses a button when a key (or a game-controller button) goes down, as a phone's back button
// presses the back or close button of the screen in front. Of all those waiting for the key, the
// event system presses only the topmost button a pointer could press at its centre right now (drawn
// last, not covered), so a panel's button wins over the one under the panel; nothing is pressed
// when none is uncovered and interactable.
class PressOnKey : public Behaviour {
 public:
  std::string key = "Escape";    // a key name as the input layer reads it
  std::string controllerButton;  // a game-controller button ("Start", "B") that presses too
  Ref<Button> button;            // none: the Button on this object

  static void reflect(TypeBuilder<PressOnKey>& t);

  Button* target() const;
  // Its key or its controller button went down this frame.
  bool wentDown(const Input& input) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace cl
