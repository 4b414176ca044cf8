#pragma once

#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/subsystem.h"

namespace cl {

// What the play scene and the menus may ask of the advertisement side, seen from below it.
// The ads facade installs an implementation with engine.addSubsystem<AdsGate>(...); without
// one every caller goes on as if no advertisement were available.
class AdsGate : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  // The ads controller exists (a test only: it must not create one).
  virtual bool controllerExists() const = 0;
  virtual bool AdAvailability() = 0;
  // The remote switch "Interstitial_Campaign" asked through the controller's remote data.
  virtual bool interstitialCampaignOn() = 0;
  virtual void ShowInterstitial() = 0;
  // The campaign interstitial behind its loading curtain, shown only when the ads side's own
  // switches allow it; the caller goes on at once without waiting for it.
  virtual void ShowInterstitialCampaignWithLoading() = 0;
  // Raises the controller's _LoadingScreen curtain; only the ads side lowers it.
  virtual void showLoadingScreen() = 0;

  // Rewarded video: whether one can be shown now, the action to run once the player has earned
  // the reward, the curtain raised before it, and the show itself.
  virtual bool IsRewaredVideo() = 0;
  virtual void AddRewardEvent(std::function<void()> reward) = 0;
  virtual void showRewardedLoading() = 0;
  virtual void ShowRewaredVideo() = 0;

  static AdsGate* of(Engine& engine) { return engine.subsystem<AdsGate>(); }

  // All three guards of an interstitial before leaving a scene.
  static AdsGate* campaignReady(Engine& engine) {
    AdsGate* gate = of(engine);
    if (gate && gate->controllerExists() && gate->AdAvailability() &&
        gate->interstitialCampaignOn())
      return gate;
    return nullptr;
  }
};

}  // namespace cl
