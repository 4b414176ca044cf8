#include "services/show_ads_on_pannels.h"

#include <functional>

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "services/ads_controller.h"

namespace cl {

void ShowAdsOnPannels::reflect(TypeBuilder<ShowAdsOnPannels>& t) {
  t.field("IsNative", &ShowAdsOnPannels::IsNative)
      .field("IsCpBanner", &ShowAdsOnPannels::IsCpBanner)
      .field("_waitPlayAds", &ShowAdsOnPannels::_waitPlayAds)
      .field("_buttons", &ShowAdsOnPannels::_buttons)
      .method("IsInteractableButton", &ShowAdsOnPannels::IsInteractableButton);
}

void ShowAdsOnPannels::IsInteractableButton(bool flag) {
  for (const Ref<Button>& b : _buttons)
    if (Button* button = b.get()) button->interactable = flag;
}

void ShowAdsOnPannels::showPanelBanners() {
  AdsController* ads = AdsController::Instance(engine());
  if (!ads) return;
  if (IsNative) ads->ShowBannerNative();
  if (IsCpBanner) ads->ShowBannerCp();
}

void ShowAdsOnPannels::onEnable() {
  AdsController* ads = AdsController::Instance(engine());
  if (ads && ads->AdAvailability()) {
    IsInteractableButton(false);
    startRoutine(PlayAds());
    return;
  }
  showPanelBanners();
}

Routine ShowAdsOnPannels::PlayAds() {
  co_await waitRealSeconds(_waitPlayAds);
  AdsController* ads = AdsController::Instance(engine());
  if (!ads) {
    IsInteractableButton(true);
    co_return;
  }
  AdsController::raise(ads->_LoadingScreen);
  curtainRaised_ = true;
  co_await waitRealSeconds(3.0f);
  curtainRaised_ = false;
  if ((ads = AdsController::Instance(engine()))) ads->ShowInterstitial();
  // The interstitial's unit, or the placement when its gate fails, lowers the curtain.
  // Named, so that the coroutine's frame holds no lambda: GCC warns of its missing linkage
  // when the source is merged into a unity build.
  const std::function<bool()> curtainUp = [this] {
    AdsController* a = AdsController::Instance(engine());
    SceneObject* curtain = a ? a->_LoadingScreen.get() : nullptr;
    return curtain && curtain->activeInHierarchy();
  };
  co_await waitWhile(curtainUp);
  showPanelBanners();
  if ((IsNative || IsCpBanner) && (ads = AdsController::Instance(engine()))) ads->HideBanner();
  IsInteractableButton(true);
}

void ShowAdsOnPannels::onDisable() {
  AdsController* ads = AdsController::existing(engine());
  if (!ads) return;
  // Closed before its interstitial: the curtain it raised goes with it, the buttons come back.
  if (curtainRaised_) AdsController::lower(ads->_LoadingScreen);
  curtainRaised_ = false;
  IsInteractableButton(true);
  if (IsNative) ads->HideBannerNative();
  if (IsCpBanner) ads->HideBannerCp();
  if (IsNative || IsCpBanner) ads->ShowBanner();
}

}  // namespace cl
