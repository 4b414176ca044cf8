/*
 * Builds a punch tween from reflected fields and controls it through a shared handle. Playing or
 * restarting reuses the tween while it is alive and otherwise creates a new one; disabling ends it
 * with the target back at rest.
 */
#include "platform/packages/tween/tween_animation.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void TweenAnimation::reflect(TypeBuilder<TweenAnimation>& t) {
  t.field("animationType", &TweenAnimation::animationType)
      .field("target", &TweenAnimation::target)
      .field("punch", &TweenAnimation::punch)
      .field("duration", &TweenAnimation::duration)
      .field("vibrato", &TweenAnimation::vibrato)
      .field("elasticity", &TweenAnimation::elasticity)
      .field("easeType", &TweenAnimation::easeType)
      .field("loops", &TweenAnimation::loops)
      .field("loopType", &TweenAnimation::loopType)
      .field("delay", &TweenAnimation::delay)
      .field("autoPlay", &TweenAnimation::autoPlay)
      .method("play", &TweenAnimation::play)
      .method("restart", &TweenAnimation::restart)
      .method("pause", &TweenAnimation::pause)
      .method("stop", &TweenAnimation::stop);
}

// Replaces the handle without killing the tween it held, so callers come here only when there is
// none or it is dead.
void TweenAnimation::create() {
  Transform& t = target ? *target.get() : transform();
  switch (animationType) {
    case PunchKind::Rotation:
      tween_ = punchRotation(t, punch, duration, vibrato, elasticity);
      break;
    case PunchKind::Position:
      tween_ = punchPosition(t, punch, duration, vibrato, elasticity);
      break;
    case PunchKind::Scale:
      tween_ = punchScale(t, punch, duration, vibrato, elasticity);
      break;
  }
  tween_->setLoops(loops, loopType).setEase(easeType).setDelay(delay);
}

void TweenAnimation::onStart() {
  // Set even when autoPlay is off, so that switching autoPlay on later takes effect at the next
  // enable.
  started_ = true;
  if (autoPlay) play();
}

void TweenAnimation::onEnable() {
  // The first enable waits for the start; later ones replay what disabling stopped.
  if (started_ && autoPlay) play();
}

void TweenAnimation::play() {
  // A paused tween is still alive and resumes here with the settings it was created with; edited
  // fields wait for the next create().
  if (tween_ && tween_->isAlive()) {
    tween_->play();
    return;
  }
  // A finished or stopped punch is made again, so that changed fields take effect; the
  // object is at rest by then.
  create();
}

void TweenAnimation::restart() {
  // A living tween starts over with its old settings too; only a dead or absent one is rebuilt
  // from the fields.
  if (tween_ && tween_->isAlive())
    tween_->restart();
  else
    create();
}

void TweenAnimation::pause() {
  if (tween_) tween_->pause();
}

void TweenAnimation::stop() {
  // Passing true puts the target back at rest. The handle is kept, and play() sees from isAlive()
  // that a new tween is needed.
  if (tween_) tween_->kill(true);
}

void TweenAnimation::onDisable() {
  stop();
}

}  // namespace cl
