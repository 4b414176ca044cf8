#pragma once

#include "platform/engine/behaviour.h"

namespace cl {

// Cargo that leaves its carrier: when enabled on an active object it becomes a root object,
// keeping where it is in the world.
class CargoHandles : public Behaviour {
 public:
  void onEnable() override;
};

}  // namespace cl
