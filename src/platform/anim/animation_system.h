#pragma once

#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class Animator;
class Engine;

// Advances every enabled animator once per frame, in its turn of the frame order.
class AnimationSystem : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Animation; }
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}

  void add(Animator& a);
  void remove(Animator& a);
  std::size_t animatorCount() const;

  void onAnimate() override;

 private:
  Engine& engine_;
  std::vector<Animator*> animators_;  // removed entries are nulled during a pass
  bool iterating_ = false;
};

}  // namespace cl
