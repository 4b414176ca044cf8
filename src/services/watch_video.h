#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/ui/button.h"

namespace cl {

// A button that plays a rewarded video and, once the player has earned it, runs the reward set
// in the scene. With no rewarded video to show (no advertisement side, none loaded) a press does
// nothing: a reward is never handed out without the video.
class WatchVideo : public Behaviour {
 public:
  Ref<Button> WatchVideoButton;  // the button on this object when not set
  Event<> RewadFunction;

  static void reflect(TypeBuilder<WatchVideo>& t);

  void onStart() override;
  void onDestroy() override;
  void ShowWatchVideo();

 private:
  Routine showAfterCurtain();
  int listener_ = 0;
};

}  // namespace cl
