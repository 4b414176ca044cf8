#pragma once

#include "platform/engine/behaviour.h"

namespace cl {

// Reports a failure ("Level Fail " + "LevelNoSummer") each time its object is shown.
class FailAnalytics : public Behaviour {
 public:
  void onEnable() override;
};

}  // namespace cl
