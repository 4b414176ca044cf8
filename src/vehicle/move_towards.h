#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A passenger walking to the door of the selected vehicle ("VehicleNumber" picks the door from
// TargetTemp). It takes one step a frame while the class-wide move_Key is set and another while
// its own flag is set, each time turning to face the door.
class MoveTowards : public Behaviour {
 public:
  std::vector<TransformRef> TargetTemp;
  Vec3 target{0.0f};
  float speed = 1.0f;
  static inline ClassValue<bool> move_Key{false};
  bool flag = false;

  static void reflect(TypeBuilder<MoveTowards>& t);

  void onStart() override;
  void onUpdate() override;

 private:
  Transform* door();
  void stepTowards();
  bool reported_ = false;
};

}  // namespace cl
