#pragma once

#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"
#include "services/remote_config_ads_data.h"

namespace cl {

// The cross-promotion banner: the promoted games switched on, one after the other every 3
// seconds of real time (a title picture and three icons); a press opens the shown game's store
// page. With no game switched on it hides itself.
class BannerCp : public Behaviour {
 public:
  AssetRef<RemoteConfigAdsData> remoteConfigAdsData;
  std::vector<BannerCpData> Ads;  // rebuilt on every opening
  Ref<Image> _TitleIcon;
  Ref<Image> _Icon1;
  Ref<Image> _Icon2;
  Ref<Image> _Icon3;
  int cpcount = 0;

  static void reflect(TypeBuilder<BannerCp>& t);

  void onEnable() override;
  void GameOpenLink();

 private:
  Routine rotate();
  void showEntry();
};

}  // namespace cl
