/*
 * Each enabling rebuilds Ads from the shared asset's entries that are in use and draws an index
 * into it. RateLinks later uses the same index, so the picture and the store page belong to one
 * game.
 */
#include "services/interstitial_cp_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "services/promoted_game_link.h"

namespace cl {

void InterstitialCPController::reflect(TypeBuilder<InterstitialCPController>& t) {
  t.field("remoteConfigAdsData", &InterstitialCPController::remoteConfigAdsData)
      .field("Ads", &InterstitialCPController::Ads)
      .field("Bg", &InterstitialCPController::Bg)
      .field("rand", &InterstitialCPController::rand)
      .method("Close", &InterstitialCPController::Close)
      .method("RateLinks", &InterstitialCPController::RateLinks);
}

void InterstitialCPController::onEnable() {
  Ads.clear();
  if (remoteConfigAdsData)
    for (const ::cl::InterstitialCpData& entry : remoteConfigAdsData->InterstitialCpData)
      if (entry.isUsed) Ads.push_back(entry);
  if (Ads.empty()) {
    Close();
    return;
  }
  // The index runs from 0 to size - 1: with three entries it is 0, 1 or 2. An empty list must have
  // returned above, since next(0) also gives 0, which would index nothing.
  rand = random_.next(Ads.size());
  if (Image* image = Bg.get()) image->sprite = Ads[static_cast<std::size_t>(rand)].NativeAD;
}

void InterstitialCPController::Close() {
  // Back to normal speed: the panel was opened with the game stopped.
  engine().setTimeScale(1.0f);
  object().setActive(false);
}

void InterstitialCPController::RateLinks() {
  // An enabling that finds no entry leaves rand as it was, so an old 2 can meet an empty list; 2
  // >= 0 then returns here.
  if (rand < 0 || rand >= static_cast<int>(Ads.size())) return;
  openPromotedGame(engine(), Ads[static_cast<std::size_t>(rand)].ADPackageName,
                   "InterstitialCPController");
}

}  // namespace cl
