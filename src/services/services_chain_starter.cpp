#include "services/services_chain_starter.h"

#include <functional>

#include "platform/engine/reflection.h"
#include "services/ads_controller.h"

namespace cl {

void ServicesChainStarter::reflect(TypeBuilder<ServicesChainStarter>& t) {
  t.field("OnFirebaseAddedEvent", &ServicesChainStarter::OnFirebaseAddedEvent);
}

void ServicesChainStarter::onStart() {
  if (raisedThisRun || !OnFirebaseAddedEvent) return;
  raisedThisRun = true;
  OnFirebaseAddedEvent->InvokeEvent();
  startRoutine(requestRemainingAdsOnceStarted());
}

Routine ServicesChainStarter::requestRemainingAdsOnceStarted() {
  // Named, so that the coroutine's frame holds no lambda: GCC warns of its missing linkage
  // when the source is merged into a unity build.
  const std::function<bool()> adsStarted = [this] {
    AdsController* ads = AdsController::existing(engine());
    return ads && ads->isAdmobInitialized;
  };
  co_await waitUntil(adsStarted);
  // After the first requests, which load the banner hidden.
  co_await waitSeconds(1.0f);
  AdsController* ads = AdsController::existing(engine());
  if (!ads) co_return;
  ads->ShowBanner();
  ads->RequestRewardBasedVideo();
  ads->RequestBannerNative();
  ads->HideBannerNative();
}

}  // namespace cl
