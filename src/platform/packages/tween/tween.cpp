/*
 * Plays a damped shake around a rest pose taken when the tween is built. Each advance uses up the
 * delay, moves the elapsed time on, counts finished loops and writes rest plus offset to the
 * target. The pose is computed from rest each time, never from the last frame's pose, so errors do
 * not build up. A dead tween does nothing until restart() revives it and hands it back to the
 * TweenSystem.
 */
#include "platform/packages/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/scene_object.h"
#include "platform/packages/tween/tween_system.h"

namespace cl {

Tween::Tween(Transform& target, PunchKind kind, Vec3 punch, float duration, int vibrato,
             float elasticity)
    : target_(&target),
      kind_(kind),
      punch_(punch),
      duration_(std::max(0.0f, duration)),
      vibrato_(std::max(1, vibrato)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
  // Rest is whatever pose the target has at this moment, so build a tween while the target is not
  // displaced by another one.
  switch (kind_) {
    case PunchKind::Rotation:
      restRotation_ = target.localRotation();
      break;
    case PunchKind::Position:
      rest_ = target.localPosition();
      break;
    case PunchKind::Scale:
      rest_ = target.localScale();
      break;
  }
}

Tween& Tween::setLoops(int count, LoopType type) {
  // Any negative count means endless, and 0 is raised to 1.
  loops_ = count < 0 ? -1 : std::max(1, count);
  loopType_ = type;
  return *this;
}
Tween& Tween::setEase(Ease ease) {
  ease_ = ease;
  return *this;
}
Tween& Tween::setDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  // Also rewinds the countdown, so a call during the delay makes it begin again.
  delayLeft_ = delay_;
  return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

void Tween::restart() {
  elapsed_ = 0.0f;
  delayLeft_ = delay_;
  loopsDone_ = 0;
  complete_ = false;
  paused_ = false;
  // shared_from_this needs the tween to be owned by a shared_ptr, as the punch functions arrange.
  if (!alive_) {
    alive_ = true;
    if (Transform* t = target_.get())
      TweenSystem::of(t->object().engine()).adopt(shared_from_this());
  }
  applyRest();
}

void Tween::kill(bool complete) {
  if (!alive_) return;
  if (complete) applyRest();
  // TweenSystem drops the tween on its next pass. The completion callback does not run and
  // isComplete() is not set here.
  alive_ = false;
}

Vec3 Tween::offsetAt(float p) const {
  p = std::clamp(p, 0.0f, 1.0f);
  float e = applyEase(ease_, p);
  // One half-wave per vibrato; the far-side swings are damped by elasticity, and the whole
  // shake dies out linearly so that it ends at rest.
  float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato_) * e);
  // With vibrato 10 and linear ease, p = 0.15 gives sin(1.5 pi) = -1; elasticity 0.5 makes that
  // -0.5, and the fade of 0.85 leaves -0.425 of the punch.
  if (s < 0.0f) s *= elasticity_;
  return punch_ * (s * (1.0f - e));
}

void Tween::applyAt(float p) {
  Transform* t = target_.get();
  if (!t) return;
  Vec3 o = offsetAt(p);
  switch (kind_) {
    case PunchKind::Rotation:
      // Multiplied on the right, so the punch turns about the axes of the rest pose.
      t->setLocalRotation(restRotation_ * quatFromEuler(o));
      break;
    case PunchKind::Position:
      t->setLocalPosition(rest_ + o);
      break;
    case PunchKind::Scale:
      t->setLocalScale(rest_ + o);
      break;
  }
}

void Tween::applyRest() {
  Transform* t = target_.get();
  if (!t) return;
  switch (kind_) {
    case PunchKind::Rotation:
      t->setLocalRotation(restRotation_);
      break;
    case PunchKind::Position:
      t->setLocalPosition(rest_);
      break;
    case PunchKind::Scale:
      t->setLocalScale(rest_);
      break;
  }
}

bool Tween::advance(float dt) {
  if (!alive_) return false;
  if (!target_) {
    alive_ = false;
    return false;
  }
  if (paused_ || dt <= 0.0f) return true;
  if (delayLeft_ > 0.0f) {
    float used = std::min(delayLeft_, dt);
    // Time beyond the delay goes into the punch: 0.25 s left and a 0.4 s frame play 0.15 s.
    delayLeft_ -= used;
    dt -= used;
    if (dt <= 0.0f) return true;
  }
  elapsed_ += dt;
  // A zero-length punch is a single completed loop per frame.
  while (duration_ <= 0.0f || elapsed_ >= duration_) {
    // Carries the remainder over, so a long frame can finish several loops: 1.2 s at a duration of
    // 0.5 s counts two and leaves 0.2 s.
    elapsed_ = duration_ <= 0.0f ? 0.0f : elapsed_ - duration_;
    ++loopsDone_;
    if (loops_ >= 0 && loopsDone_ >= loops_) {
      applyRest();
      alive_ = false;
      complete_ = true;
      // Runs last, with the tween already dead, so the callback may call restart(); TweenSystem
      // then sees it alive and keeps it.
      if (onComplete_) onComplete_();
      return false;
    }
    // Without this an endless zero-length punch would never leave the loop.
    if (duration_ <= 0.0f) break;
  }
  float p = duration_ > 0.0f ? elapsed_ / duration_ : 0.0f;
  if (loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1) p = 1.0f - p;
  applyAt(p);
  return true;
}

namespace {
TweenHandle start(Transform& target, PunchKind kind, Vec3 punch, float duration, int vibrato,
                  float elasticity) {
  auto tween = std::make_shared<Tween>(target, kind, punch, duration, vibrato, elasticity);
  // Adopting does not advance the tween, so setters chained on the returned handle apply before
  // its first step.
  TweenSystem::of(target.object().engine()).adopt(tween);
  return tween;
}
}  // namespace

TweenHandle punchRotation(Transform& target, Vec3 punch, float duration, int vibrato,
                          float elasticity) {
  return start(target, PunchKind::Rotation, punch, duration, vibrato, elasticity);
}
TweenHandle punchPosition(Transform& target, Vec3 punch, float duration, int vibrato,
                          float elasticity) {
  return start(target, PunchKind::Position, punch, duration, vibrato, elasticity);
}
TweenHandle punchScale(Transform& target, Vec3 punch, float duration, int vibrato,
                       float elasticity) {
  return start(target, PunchKind::Scale, punch, duration, vibrato, elasticity);
}

}  // namespace cl
