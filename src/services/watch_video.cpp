#include "services/watch_video.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/services/ads_gate.h"

namespace cl {

void WatchVideo::reflect(TypeBuilder<WatchVideo>& t) {
  t.field("WatchVideoButton", &WatchVideo::WatchVideoButton)
      .field("RewadFunction", &WatchVideo::RewadFunction)
      .method("ShowWatchVideo", &WatchVideo::ShowWatchVideo);
}

void WatchVideo::onStart() {
  if (!WatchVideoButton) WatchVideoButton = Ref<Button>(object().getComponent<Button>());
  if (Button* b = WatchVideoButton.get()) {
    Ref<WatchVideo> self(this);
    listener_ = b->onClick.addListener([self] {
      if (WatchVideo* w = self.get()) w->ShowWatchVideo();
    });
  }
}

void WatchVideo::onDestroy() {
  if (Button* b = WatchVideoButton.get(); b && listener_) b->onClick.removeListener(listener_);
}

void WatchVideo::ShowWatchVideo() {
  AdsGate* ads = AdsGate::of(engine());
  if (!ads || !ads->IsRewaredVideo()) return;
  startRoutine(showAfterCurtain());
}

Routine WatchVideo::showAfterCurtain() {
  AdsGate* ads = AdsGate::of(engine());
  Ref<WatchVideo> self(this);
  ads->AddRewardEvent([self] {
    if (WatchVideo* w = self.get()) w->RewadFunction.invoke();
  });
  ads->showRewardedLoading();
  co_await waitRealSeconds(3.0f);
  if (AdsGate* still = AdsGate::of(engine())) still->ShowRewaredVideo();
}

}  // namespace cl
