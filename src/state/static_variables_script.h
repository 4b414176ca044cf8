#pragma once

#include "platform/engine/class_values.h"

namespace cl {

// Process-wide flags of the start-up code; never instantiated.
class StaticVariablesScript {
 public:
  StaticVariablesScript() = delete;

  // Set once the start-up code has asked for its once-per-run advertisements; never cleared.
  static inline ClassValue<bool> isGameStart{false};
};

}  // namespace cl
