/*
 * Links a button press to a rewarded video: the press checks that a video is ready, a coroutine
 * registers the reward and raises the loading curtain, and the video is shown three seconds later.
 */
#include "services/watch_video.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "services/ads_controller.h"

namespace cl {

void WatchVideo::reflect(TypeBuilder<WatchVideo>& t) {
  t.field("WatchVideoButton", &WatchVideo::WatchVideoButton)
      .field("RewadFunction", &WatchVideo::RewadFunction)
      .method("ShowWatchVideo", &WatchVideo::ShowWatchVideo);
}

void WatchVideo::onStart() {
  if (!WatchVideoButton) WatchVideoButton = Ref<Button>(object().getComponent<Button>());
  if (Button* b = WatchVideoButton.get()) {
    // The listener holds a Ref instead of a raw pointer, so a press that arrives after this object
    // is gone does nothing.
    Ref<WatchVideo> self(this);
    listener_ = b->onClick.addListener([self] {
      if (WatchVideo* w = self.get()) w->ShowWatchVideo();
    });
  }
}

void WatchVideo::onDestroy() {
  // A listener_ of 0 means onStart never subscribed, so there is nothing to remove.
  if (Button* b = WatchVideoButton.get(); b && listener_) b->onClick.removeListener(listener_);
}

void WatchVideo::ShowWatchVideo() {
  AdsController* ads = AdsController::Instance(engine());
  if (!ads || !ads->IsRewaredVideo()) return;
  startRoutine(showAfterCurtain());
}

Routine WatchVideo::showAfterCurtain() {
  if (AdsController* ads = AdsController::Instance(engine())) {
    // The reward is registered before the video is shown, so it is already in place when the
    // player earns it.
    ads->AddRewardEvent(RewadFunction);
    AdsController::raise(ads->_RewardedLoading);
  }
  co_await waitRealSeconds(3.0f);
  if (AdsController* ads = AdsController::Instance(engine())) ads->ShowRewaredVideo();
}

}  // namespace cl
