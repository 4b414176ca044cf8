#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Presses the Button on its object when the window loses the focus or the application goes to
// the background, as the player would before leaving: a pause button stops the game behind
// its panel. Nothing happens while game time already stands still (a panel or a pause is up)
// or while the button is hidden or not interactable; the player resumes by hand.
class PressOnFocusLoss : public Behaviour {
 public:
  static void reflect(TypeBuilder<PressOnFocusLoss>& t);

  void onApplicationFocus(bool focused) override;
  void onApplicationPause(bool paused) override;

 private:
  void press();
};

}  // namespace cl
