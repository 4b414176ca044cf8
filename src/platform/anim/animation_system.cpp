/*
 * Keeps the list of enabled animators and steps each by the frame's scaled or unscaled time. Event
 * handlers can enable or disable animators in the middle of a pass, so the list only grows or gets
 * nulls until the pass ends.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace cl {

void AnimationSystem::add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end())
    animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  // Erasing during a pass would shift later animators down a slot, and the loop would skip one.
  if (iterating_)
    *it = nullptr;
  else
    animators_.erase(it);
}

std::size_t AnimationSystem::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                [](Animator* a) { return a != nullptr; }));
}

void AnimationSystem::onAnimate() {
  const Time& time = engine_.time();
  iterating_ = true;
  // Animators enabled by an event during the pass take their first step next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i])
      a->advance(a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
  iterating_ = false;
  std::erase(animators_, nullptr);
}

}  // namespace cl
