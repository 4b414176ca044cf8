/*
 * Shows a randomly picked promoted game from the entries in use, gathered afresh on each enabling.
 * The index rand is shared by the picture and the press, so the link follows the latest pick.
 */
#include "services/banner_native_cp.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "services/promoted_game_link.h"

namespace cl {

void BannerNativeCp::reflect(TypeBuilder<BannerNativeCp>& t) {
  t.field("remoteConfigAdsData", &BannerNativeCp::remoteConfigAdsData)
      .field("bg", &BannerNativeCp::bg)
      .field("Ads", &BannerNativeCp::Ads)
      .field("rand", &BannerNativeCp::rand)
      .field("randFlag", &BannerNativeCp::randFlag)
      .method("RateLinks", &BannerNativeCp::RateLinks);
}

void BannerNativeCp::onEnable() {
  Ads.clear();
  if (remoteConfigAdsData)
    for (const NativeCpData& entry : remoteConfigAdsData->bannerNativeCpData)
      if (entry.isUsed) Ads.push_back(entry);
  if (Ads.empty()) {
    object().setActive(false);
    return;
  }
  // Picking indexes the list, so it comes after the empty test.
  pick();
  // Without randFlag this first pick stays until the next enabling.
  if (randFlag) startRoutine(rotate());
}

void BannerNativeCp::pick() {
  rand = random_.next(Ads.size());
  if (Image* image = bg.get()) image->sprite = Ads[static_cast<std::size_t>(rand)].NativeAD;
}

Routine BannerNativeCp::rotate() {
  while (true) {
    // The wait comes first because onEnable has already made a pick.
    co_await waitRealSeconds(3.0f);
    pick();
  }
}

void BannerNativeCp::RateLinks() {
  if (rand < 0 || rand >= static_cast<int>(Ads.size())) return;
  openPromotedGame(engine(), Ads[static_cast<std::size_t>(rand)].ADPackageName, "BannerNativeCp");
}

}  // namespace cl
