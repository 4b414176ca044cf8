/*
 * Shows a random picture from the list set on the component and, with randFlag, picks again after
 * each wait. The press reads the same index as the latest pick, so picture and store page agree.
 */
#include "services/banner_random.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "services/promoted_game_link.h"

namespace cl {

void AdData::reflect(TypeBuilder<AdData>& t) {
  t.field("NativeAD", &AdData::NativeAD).field("ADPackageName", &AdData::ADPackageName);
}

void BannerRandom::reflect(TypeBuilder<BannerRandom>& t) {
  t.field("Ads", &BannerRandom::Ads)
      .field("rand", &BannerRandom::rand)
      .field("randFlag", &BannerRandom::randFlag)
      .method("RateLinks", &BannerRandom::RateLinks);
}

void BannerRandom::onEnable() {
  if (Ads.empty()) return;  // nothing to show: the picture stays as the scene has it
  pick();
  if (randFlag) startRoutine(rotate());
}

void BannerRandom::pick() {
  rand = random_.next(Ads.size());
  // The index has already moved by now, so without an image on the object a press still follows
  // the new pick.
  if (Image* image = object().getComponent<Image>())
    image->sprite = Ads[static_cast<std::size_t>(rand)].NativeAD;
}

Routine BannerRandom::rotate() {
  while (true) {
    co_await waitRealSeconds(3.0f);
    pick();
  }
}

void BannerRandom::RateLinks() {
  // With an empty list the index 0 meets size 0 and nothing opens.
  if (rand < 0 || rand >= static_cast<int>(Ads.size())) return;
  openPromotedGame(engine(), Ads[static_cast<std::size_t>(rand)].ADPackageName, "BannerRandom");
}

}  // namespace cl
