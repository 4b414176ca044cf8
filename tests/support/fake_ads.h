/*
 * Stands in for the advertisement side of the game: tests set the public flags to choose its
 * answers, then read the counters and times to see what was asked and when. Nothing is shown, and
 * a reward is paid only when the test calls earn().
 */
#pragma once

#include <functional>

#include "platform/engine/engine.h"
#include "platform/services/ads_gate.h"

namespace cl::test {

// An advertisement side whose answers a test sets, recording what was asked of it.
class FakeAds : public AdsGate {
 public:
  bool exists = true, available = true, campaign = true, rewardedReady = true;
  int curtains = 0, interstitials = 0, campaignInterstitials = 0, rewardedCurtains = 0,
      rewardedShows = 0;
  // -1 means not shown yet; a later showing overwrites the time of an earlier one.
  double curtainAt = -1, interstitialAt = -1, rewardedAt = -1;
  std::function<void()> reward;
  // Must be set before anything that records a time is called.
  Engine* engine = nullptr;

  bool controllerExists() const override { return exists; }
  bool AdAvailability() override { return available; }
  bool interstitialCampaignOn() override { return campaign; }
  void ShowInterstitial() override {
    ++interstitials;
    interstitialAt = engine->time().realtimeSinceStartup;
  }
  void ShowInterstitialCampaignWithLoading() override { ++campaignInterstitials; }
  void showLoadingScreen() override {
    ++curtains;
    curtainAt = engine->time().realtimeSinceStartup;
  }
  bool IsRewaredVideo() override { return rewardedReady; }
  // Holds one callback, so a new one replaces the last.
  void AddRewardEvent(std::function<void()> r) override { reward = std::move(r); }
  void showRewardedLoading() override { ++rewardedCurtains; }
  void ShowRewaredVideo() override {
    ++rewardedShows;
    rewardedAt = engine->time().realtimeSinceStartup;
  }
  // The player watched to the end.
  void earn() {
    // The callback is kept after it runs, so a second earn() pays again.
    if (reward) reward();
  }
};

}  // namespace cl::test
