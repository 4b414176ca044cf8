#pragma once

#include <functional>

#include "platform/services/ads_gate.h"

namespace cl {

class Engine;

// What the play scene and the menus ask of the advertisements, handed to the run's
// AdsController (made from its template on first use, except by controllerExists()).
class AdsControllerGate : public AdsGate {
 public:
  explicit AdsControllerGate(Engine& engine) : engine_(engine) {}

  bool controllerExists() const override;
  bool AdAvailability() override;
  bool interstitialCampaignOn() override;
  void ShowInterstitial() override;
  void ShowInterstitialCampaignWithLoading() override;
  void showLoadingScreen() override;
  bool IsRewaredVideo() override;
  void AddRewardEvent(std::function<void()> reward) override;
  void showRewardedLoading() override;
  void ShowRewaredVideo() override;

 private:
  Engine& engine_;
};

}  // namespace cl
