#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/tween/tween.h"
#include "platform/ui/image.h"

namespace cl {

// Gives the daily-reward picture an endless wobble: a punch rotation of 20 degrees about z,
// one second long, 4 swings, elasticity 0.3, restarted at every loop.
class AnimationScript : public Behaviour {
 public:
  // The last created instance.
  static inline ClassValue<Ref<AnimationScript>> Instance{};

  Ref<Image> DailyrewardImg;
  std::vector<Ref<Image>> Flares;  // not used by the code

  static void reflect(TypeBuilder<AnimationScript>& t);

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void AnimBox();
  void FlareAnimation() {}
  const TweenHandle& wobble() const { return wobble_; }

 private:
  TweenHandle wobble_;
};

}  // namespace cl
