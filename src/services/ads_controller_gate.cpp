/*
 * Passes each request from the play scene and the menus to the run's controller, which is looked
 * up anew on every call, so no pointer to it is held between calls. When no controller can be had,
 * questions answer false and orders do nothing.
 */
#include "services/ads_controller_gate.h"

#include "platform/engine/engine.h"
#include "services/ads_controller.h"

namespace cl {

bool AdsControllerGate::controllerExists() const {
  return AdsController::existing(engine_) != nullptr;
}

bool AdsControllerGate::AdAvailability() {
  AdsController* ads = AdsController::Instance(engine_);
  return ads && ads->AdAvailability();
}

bool AdsControllerGate::interstitialCampaignOn() {
  AdsController* ads = AdsController::Instance(engine_);
  // A controller without its remote settings counts as having the campaign switched off.
  return ads && ads->remoteConfigAdsData &&
         ads->remoteConfigAdsData->AdmobAdstatus(RemoteConfigAdsKey_Admob::Interstitial_Campaign);
}

void AdsControllerGate::ShowInterstitial() {
  if (AdsController* ads = AdsController::Instance(engine_)) ads->ShowInterstitial();
}

void AdsControllerGate::ShowInterstitialCampaignWithLoading() {
  if (AdsController* ads = AdsController::Instance(engine_))
    ads->ShowInterstitialCampaignWithLoading();
}

void AdsControllerGate::showLoadingScreen() {
  if (AdsController* ads = AdsController::Instance(engine_))
    AdsController::raise(ads->_LoadingScreen);
}

bool AdsControllerGate::IsRewaredVideo() {
  AdsController* ads = AdsController::Instance(engine_);
  return ads && ads->IsRewaredVideo();
}

void AdsControllerGate::AddRewardEvent(std::function<void()> reward) {
  AdsController* ads = AdsController::Instance(engine_);
  if (!ads) return;
  // The controller takes an event, so the plain callback is wrapped as that event's one listener.
  Event<> event;
  event.addListener([reward = std::move(reward)] {
    // Calling an empty std::function throws, so it is tested when the reward falls due. An empty
    // callback still replaces the earlier reward.
    if (reward) reward();
  });
  ads->AddRewardEvent(event);
}

void AdsControllerGate::showRewardedLoading() {
  if (AdsController* ads = AdsController::Instance(engine_))
    AdsController::raise(ads->_RewardedLoading);
}

void AdsControllerGate::ShowRewaredVideo() {
  if (AdsController* ads = AdsController::Instance(engine_)) ads->ShowRewaredVideo();
}

}  // namespace cl
