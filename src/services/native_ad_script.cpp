#include "services/native_ad_script.h"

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
  isbanner = ads->IsBannerShow();
  startRoutine(swapBanners());
}

Routine NativeAdScript::swapBanners() {
  co_await waitWhile([this] {
    AdsController* ads = AdsController::Instance(engine());
    SceneObject* curtain = ads ? ads->_LoadingScreen.get() : nullptr;
    return curtain && curtain->activeSelf();
  });
  co_await waitRealSeconds(Delay);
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
