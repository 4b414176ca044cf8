#pragma once

#include "platform/engine/class_values.h"

namespace cl {

// The run's play mode, chosen by the level selection and read by the play scene; the command
// line may set it before the first scene. The menu's LevelSelection exposes this same value
// as its DecisionValue.
struct PlayMode {
  static constexpr int kSummer = 0;
  static constexpr int kWinter = 1;
  static constexpr int kFree = 2;

  static inline ClassValue<int> DecisionValue{kSummer};

  static bool valid(int mode) { return mode >= kSummer && mode <= kFree; }
};

}  // namespace cl
