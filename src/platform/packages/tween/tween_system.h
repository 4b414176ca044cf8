#pragma once

#include <memory>
#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;
class Tween;

// Drives the engine's running tweens once per frame with the frame's scaled time, after the
// delayed calls and before late update (so cameras see the punched pose). A tween whose target
// is destroyed (with its scene, say) ends at its next turn.
class TweenSystem : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Tween; }
  explicit TweenSystem(Engine& engine) : engine_(engine) {}

  // The engine's tween system, added on first use.
  static TweenSystem& of(Engine& engine);

  void adopt(std::shared_ptr<Tween> tween);
  std::size_t running() const { return tweens_.size(); }

  void onAnimate() override;

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace cl
