/*
 * Enabling notes whether the banner is up and starts a routine that waits for the curtain, then
 * for Delay, before it swaps the banners. Disabling uses that note to decide whether the banner
 * returns.
 */
#include "services/native_ad_script.h"

#include <functional>

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "services/ads_controller.h"

namespace cl {

void NativeAdScript::reflect(TypeBuilder<NativeAdScript>& t) {
  t.field("Delay", &NativeAdScript::Delay)
      .field("IsNative", &NativeAdScript::IsNative)
      .field("IsCpBanner", &NativeAdScript::IsCpBanner)
      .field("isbanner", &NativeAdScript::isbanner);
}

void NativeAdScript::onEnable() {
  AdsController* ads = AdsController::Instance(engine());
  if (!ads) return;
  // Read before the routine starts, because after the swap's HideBanner the state at opening could
  // no longer be told.
  isbanner = ads->IsBannerShow();
  startRoutine(swapBanners());
}

Routine NativeAdScript::swapBanners() {
  // Named, so that the coroutine's frame holds no lambda: GCC warns of its missing linkage
  // when the source is merged into a unity build.
  const std::function<bool()> curtainUp = [this] {
    AdsController* ads = AdsController::Instance(engine());
    // With no controller or no curtain object the answer is false, so the wait ends instead of
    // holding the swap back.
    SceneObject* curtain = ads ? ads->_LoadingScreen.get() : nullptr;
    return curtain && curtain->activeSelf();
  };
  co_await waitWhile(curtainUp);
  co_await waitRealSeconds(Delay);
  // Looked up after the waits, as the controller found when the panel opened may be gone by now.
  AdsController* ads = AdsController::Instance(engine());
  if (!ads) co_return;
  if (IsNative) {
    ads->HideBanner();
    ads->ShowBannerNative();
  }
  if (IsCpBanner) {
    ads->HideBanner();
    ads->ShowBannerCp();
  }
}

void NativeAdScript::onDisable() {
  AdsController* ads = AdsController::existing(engine());
  if (!ads) return;
  if (isbanner) ads->ShowBanner();
  if (IsNative) ads->HideBannerNative();
  if (IsCpBanner) ads->HideBannerCp();
}

}  // namespace cl
