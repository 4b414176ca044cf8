/*
 * Restarts the pop-up clip on the Animator beside it, through a method that can be called by name.
 */
#include "play/complete_animation.h"

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"

namespace cl {

void CompleteAnimation::reflect(TypeBuilder<CompleteAnimation>& t) {
  t.method("Play_Animation", &CompleteAnimation::Play_Animation);
}

void CompleteAnimation::Play_Animation() {
  auto* animator = object().getComponent<Animator>();
  if (!animator) {
    log().error("CompleteAnimation on " + object().path() + ": no Animator");
    return;
  }
  // Back to the default pose first, so values left by an earlier run do not carry into the replay.
  animator->resetToDefaultPose();
  animator->play("NextPopUp_Anm");
}

}  // namespace cl
