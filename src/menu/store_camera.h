#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Flies its object between four fixed anchors, one step per Next or Prev. Each frame it closes
// in on the current anchor's position and rotation by a share of what is left, so the approach
// slows down near the anchor, and it lands exactly once within 0.01 and 0.1 degree.
class StoreCamera : public Behaviour {
 public:
  static constexpr int kAnchors = 4;  // cycled whatever the length of targets

  std::vector<TransformRef> targets;
  int i = 0;
  TransformRef target;    // set by code: targets[i]
  float distance = 0.0f;  // set by code: from the camera to target

  static void reflect(TypeBuilder<StoreCamera>& t);

  void onUpdate() override;
  void Next();
  void Prev();
};

// Moves an angle (degrees) toward another by at most `maxDelta`, the shorter way round.
float moveTowardsAngle(float current, float target, float maxDelta);

}  // namespace cl
