/*
 * Each start places the banner before showing it; the further requests run only while the static
 * isGameStart is still false.
 */
#include "services/request_remaining_ads.h"

#include "platform/engine/reflection.h"
#include "services/ads_controller.h"
#include "state/static_variables_script.h"

namespace cl {

void RequestRemainingAds::reflect(TypeBuilder<RequestRemainingAds>& t) {
  t.field("_bannerPos", &RequestRemainingAds::_bannerPos);
}

void RequestRemainingAds::onStart() {
  AdsController* ads = AdsController::existing(engine());
  // Returns before the flag is set, so without a controller the first requests are left to a later
  // start.
  if (!ads) return;
  ads->ChangeBannerPosition(static_cast<int>(_bannerPos));
  ads->ShowBanner();
  if (StaticVariablesScript::isGameStart) return;
  ads->RequestRewardBasedVideo();
  ads->RequestBannerNative();
  ads->HideBannerNative();
  StaticVariablesScript::isGameStart = true;
}

}  // namespace cl
