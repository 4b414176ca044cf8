#pragma once

#include "platform/engine/behaviour.h"

namespace cl {

// Shows the child that belongs to the selected vehicle ("VehicleNumber"); the others are left
// as they are.
class CarActives : public Behaviour {
 public:
  void onStart() override;
};

}  // namespace cl
