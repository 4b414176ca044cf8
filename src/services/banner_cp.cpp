/*
 * Takes the promoted games in turn, starting again from the first on each enabling. The index
 * cpcount ties the parts together: the routine advances it, showEntry draws its entry and a press
 * opens that same entry, so the link matches the pictures.
 */
#include "services/banner_cp.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "services/promoted_game_link.h"

namespace cl {

void BannerCp::reflect(TypeBuilder<BannerCp>& t) {
  t.field("remoteConfigAdsData", &BannerCp::remoteConfigAdsData)
      .field("Ads", &BannerCp::Ads)
      .field("_TitleIcon", &BannerCp::_TitleIcon)
      .field("_Icon1", &BannerCp::_Icon1)
      .field("_Icon2", &BannerCp::_Icon2)
      .field("_Icon3", &BannerCp::_Icon3)
      .field("cpcount", &BannerCp::cpcount)
      .method("GameOpenLink", &BannerCp::GameOpenLink);
}

void BannerCp::onEnable() {
  cpcount = 0;
  Ads.clear();
  if (remoteConfigAdsData)
    for (const BannerCpData& entry : remoteConfigAdsData->bannerCpData)
      if (entry.isUsed) Ads.push_back(entry);
  // The routine must not start on an empty list: showEntry would index past the end and the modulo
  // would divide by zero.
  if (Ads.empty()) {
    object().setActive(false);
    return;
  }
  startRoutine(rotate());
}

void BannerCp::showEntry() {
  const BannerCpData& entry = Ads[static_cast<std::size_t>(cpcount)];
  if (Image* i = _TitleIcon.get()) i->sprite = entry.Adbg;
  if (Image* i = _Icon1.get()) i->sprite = entry.Icon1;
  if (Image* i = _Icon2.get()) i->sprite = entry.Icon2;
  if (Image* i = _Icon3.get()) i->sprite = entry.Icon3;
}

Routine BannerCp::rotate() {
  while (true) {
    showEntry();
    co_await waitRealSeconds(3.0f);
    // With three entries the index runs 0, 1, 2, 0.
    cpcount = (cpcount + 1) % static_cast<int>(Ads.size());
  }
}

void BannerCp::GameOpenLink() {
  // An empty list also ends here, since index 0 is not below size 0.
  if (cpcount < 0 || cpcount >= static_cast<int>(Ads.size())) return;
  openPromotedGame(engine(), Ads[static_cast<std::size_t>(cpcount)].ADPackageName, "BannerCp");
}

}  // namespace cl
