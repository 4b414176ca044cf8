#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/ui/button.h"

namespace cl {

// A button that plays a rewarded video and, once the player has watched it to its end, runs the
// reward set in the scene (the rewarded unit invokes it). With no rewarded video ready a press
// does nothing: a reward is never handed out without the video.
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
