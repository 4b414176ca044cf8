#pragma once

#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"
#include "services/random_promotion.h"
#include "services/remote_config_ads_data.h"

namespace cl {

// The cross-promotion native panel: a picture of one promoted game switched on, picked at
// random, and with randFlag another every 3 seconds of real time; a press opens its store
// page. With no game switched on it hides itself.
class BannerNativeCp : public Behaviour {
 public:
  AssetRef<RemoteConfigAdsData> remoteConfigAdsData;
  Ref<Image> bg;
  std::vector<NativeCpData> Ads;
  int rand = 0;
  bool randFlag = true;

  static void reflect(TypeBuilder<BannerNativeCp>& t);

  void onEnable() override;
  void RateLinks();

 private:
  Routine rotate();
  void pick();
  RandomPromotion random_;
};

}  // namespace cl
