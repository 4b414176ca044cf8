#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/tween/tween.h"

namespace cl {

// A punch set up in scene data and played on its own object (or on `target`). With autoPlay it
// starts on start and again each time it is enabled after that; play(), restart(), pause() and
// stop() may be bound to buttons and animation events. Disabling it stops the punch and puts
// the object back at rest.
class TweenAnimation : public Behaviour {
 public:
  PunchKind animationType = PunchKind::Rotation;
  TransformRef target;  // none: its own object
  Vec3 punch{0.0f, 0.0f, 15.0f};
  float duration = 1.0f;
  int vibrato = 10;
  float elasticity = 1.0f;
  Ease easeType = Ease::Linear;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  float delay = 0.0f;
  bool autoPlay = true;

  static void reflect(TypeBuilder<TweenAnimation>& t);

  // Starts the punch, or resumes it when paused; nothing while it is already playing.
  void play();
  // From rest and from the start.
  void restart();
  void pause();
  // Ends the punch and puts the object back at rest.
  void stop();
  bool isPlaying() const { return tween_ && tween_->isPlaying(); }
  const TweenHandle& tween() const { return tween_; }

  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void create();
  TweenHandle tween_;
  bool started_ = false;
};

}  // namespace cl
