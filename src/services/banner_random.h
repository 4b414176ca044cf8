#pragma once

#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/sprite.h"
#include "services/random_promotion.h"

namespace cl {

// One promoted game of a fixed list: its picture and its store identifier.
struct AdData {
  AssetRef<Sprite> NativeAD;
  std::string ADPackageName;

  static void reflect(TypeBuilder<AdData>& t);
};

// A cross-promotion picture from a fixed list of the scene, on the image of its own object:
// one picked at random, and with randFlag another every 3 seconds of real time; a press opens
// its store page.
class BannerRandom : public Behaviour {
 public:
  std::vector<AdData> Ads;
  int rand = 0;
  bool randFlag = true;

  static void reflect(TypeBuilder<BannerRandom>& t);

  void onEnable() override;
  void RateLinks();

 private:
  Routine rotate();
  void pick();
  RandomPromotion random_;
};

}  // namespace cl
