#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/selectable.h"

namespace cl {

// Makes a control usable once: bound next to a reward (the doubled level reward behind the
// rewarded video), Spend turns the control off so the reward cannot be collected again.
class SingleUseControl : public Behaviour {
 public:
  Ref<Selectable> control;  // none: the Selectable on this object

  static void reflect(TypeBuilder<SingleUseControl>& t);
  void Spend();
};

}  // namespace cl
