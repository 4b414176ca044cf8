/*
 * Starts an endless wobble on a picture when its object starts and stops it when the object is
 * destroyed; calling AnimBox again replaces the running wobble.
 */
#include "menu/animation_script.h"

#include "platform/engine/reflection.h"

namespace cl {

void AnimationScript::reflect(TypeBuilder<AnimationScript>& t) {
  t.field("DailyrewardImg", &AnimationScript::DailyrewardImg)
      .field("Flares", &AnimationScript::Flares)
      .method("AnimBox", &AnimationScript::AnimBox)
      .method("FlareAnimation", &AnimationScript::FlareAnimation);
}

void AnimationScript::onCreate() {
  Instance = Ref<AnimationScript>(this);
}

void AnimationScript::onStart() {
  AnimBox();
}

void AnimationScript::onDestroy() {
  // The loop has no end of its own, so it must be killed before its owner goes.
  if (wobble_) wobble_->kill();
}

void AnimationScript::AnimBox() {
  Image* picture = DailyrewardImg.get();
  if (!picture) return;
  if (wobble_) wobble_->kill(true);  // one wobble at a time, from rest
  wobble_ = punchRotation(picture->transform(), Vec3(0.0f, 0.0f, 20.0f), 1.0f, 4, 0.3f);
  wobble_->setLoops(-1, LoopType::Restart).setEase(Ease::Linear);
}

}  // namespace cl
