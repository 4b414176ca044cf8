#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Fades and gates a whole UI subtree: alpha multiplies the drawn alpha of everything below,
// interactable = false turns off the selectables below, blocksRaycasts = false lets presses
// through everything below.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace cl
