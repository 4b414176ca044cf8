/*
 * Gives the base unit the rewarded kind, texts and unit id, and adds the showing with its reward.
 * The reward travels by callback: show receives it, and a granted reward raises
 * OnUserEarnedRewardEvent and is then logged.
 */
#include "services/rewarded_ad_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/reflection.h"
#include "platform/services/full_screen_ad.h"
#include "services/ad_unit_ids.h"

namespace cl {

namespace {
const FullScreenAdUnit::Texts kTexts{
    "Rewarded ad", "Loading rewarded ad.",
    "Unexpected error: Rewarded load event fired with null ad and null error.",
    "Showing rewarded ad.", "Rewarded ad is not ready yet."};
}  // namespace

RewardedAdController::RewardedAdController()
    : FullScreenAdUnit(AdKind::Rewarded, kTexts, adUnitId(AdKind::Rewarded)) {}

void RewardedAdController::reflect(TypeBuilder<RewardedAdController>& t) {
  using U = RewardedAdController;
  t.field("_adUnitId", static_cast<std::string U::*>(&U::_adUnitId))
      .field("OnUserEarnedRewardEvent", &U::OnUserEarnedRewardEvent)
      .method("LoadAd", static_cast<void (U::*)()>(&U::LoadAd))
      .method("ShowAd", &U::ShowAd)
      .method("IsAdLoaded", &U::IsAdLoaded);
}

bool RewardedAdController::IsAdLoaded() {
  return holdsShowable();
}

void RewardedAdController::ShowAd() {
  if (!holdsShowable()) {
    lowerCurtain();
    // No reward event is raised on this path, as the callback is handed over only with show below.
    LoadAd();
    log().error(texts().notReady);
    return;
  }
  log().plain(texts().showing);
  Ref<RewardedAdController> self(this);
  // The callback may run after ShowAd has returned, so it captures a Ref instead of this; if the
  // unit is gone by then, get() gives null and the reward is neither announced nor logged.
  _rewardedAd->show([self](const Reward& reward) {
    RewardedAdController* unit = self.get();
    if (!unit) return;
    unit->OnUserEarnedRewardEvent.invoke();
    unit->log().plain("Rewarded ad granted a reward: " + formatNumber(reward.amount) + " " +
                      reward.type);
  });
}

}  // namespace cl
