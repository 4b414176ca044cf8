#pragma once

#include <memory>

#include "services/full_screen_ad_unit.h"

namespace cl {

// The interstitial unit: shows the loaded interstitial, or lowers the loading curtain and
// loads one when there is none to show.
class InterstitialAdController : public FullScreenAdUnit {
 public:
  std::shared_ptr<FullScreenAd> _interstitialAd;

  InterstitialAdController();
  static void reflect(TypeBuilder<InterstitialAdController>& t);

  void ShowAd();

 protected:
  std::shared_ptr<FullScreenAd>& kept() override { return _interstitialAd; }
};

}  // namespace cl
