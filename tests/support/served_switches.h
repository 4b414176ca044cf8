#pragma once

#include "platform/engine/engine.h"
#include "services/remote_config_ads_data.h"

namespace cl::test {

// The remote switches as the served document has them: no cross-promotion interstitial on
// entering the garage (the shipped switches keep it for a game without network). For tests of
// the menu that are not about advertisements, before its scene is loaded.
inline void switchOffCrossPromotionInterstitial(Engine& engine) {
  auto switches = engine.assets().load<RemoteConfigAdsData>("RemoteConfigAdsData");
  for (auto& s : switches->interstitialCPAds)
    if (s.remoteConfigAdsKey == RemoteConfigAdsKey_CPInterstitial::CP_Interstitial)
      s.isUsed = false;
}

}  // namespace cl::test
