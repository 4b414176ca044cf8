#pragma once

#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"
#include "services/random_promotion.h"
#include "services/remote_config_ads_data.h"

namespace cl {

// The cross-promotion interstitial (AdsController._CPInterstitalAd, opened with the game
// paused): a picture of one promoted game switched on, picked at random; a press opens its store
// page, the close button starts the game again. With no game switched on it closes at once.
class InterstitialCPController : public Behaviour {
 public:
  AssetRef<RemoteConfigAdsData> remoteConfigAdsData;
  std::vector<::cl::InterstitialCpData> Ads;
  Ref<Image> Bg;
  int rand = 0;

  static void reflect(TypeBuilder<InterstitialCPController>& t);

  void onEnable() override;
  void Close();
  void RateLinks();

 private:
  RandomPromotion random_;
};

}  // namespace cl
