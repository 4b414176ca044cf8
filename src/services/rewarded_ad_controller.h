#pragma once

#include <memory>

#include "platform/engine/event.h"
#include "services/full_screen_ad_unit.h"

namespace cl {

// The rewarded unit: shows the loaded video and, once the ads library reports that the player
// earned it, invokes the reward event set last (AdsController.AddRewardEvent). A video closed
// early pays nothing.
class RewardedAdController : public FullScreenAdUnit {
 public:
  std::shared_ptr<FullScreenAd> _rewardedAd;
  Event<> OnUserEarnedRewardEvent;

  RewardedAdController();
  static void reflect(TypeBuilder<RewardedAdController>& t);

  void ShowAd();
  // The loaded video can be shown.
  bool IsAdLoaded();

 protected:
  std::shared_ptr<FullScreenAd>& kept() override { return _rewardedAd; }
};

}  // namespace cl
