#pragma once

#include "platform/engine/behaviour.h"

namespace cl {

// Reports a completion ("Level Complete" + "LevelNoSummer") each time its object is shown.
class CompleteAnalytics : public Behaviour {
 public:
  void onEnable() override;
};

}  // namespace cl
