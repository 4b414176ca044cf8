#include "services/services_chain_starter.h"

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
  co_await waitUntil([this] {
    AdsController* ads = AdsController::existing(engine());
    return ads && ads->isAdmobInitialized;
  });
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
