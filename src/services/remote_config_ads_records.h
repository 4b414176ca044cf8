#pragma once

#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/sprite.h"
#include "services/remote_config_ads_keys.h"

namespace cl {

// The plain records the remote switches are kept in, by value in RemoteConfigAdsData's lists.

// One switch: whether the placement or promotion its key names is used.
template <class Key>
struct AdSwitch {
  Key remoteConfigAdsKey{};
  bool isUsed = false;

  static void reflect(TypeBuilder<AdSwitch>& t) {
    t.field("remoteConfigAdsKey", &AdSwitch::remoteConfigAdsKey).field("isUsed", &AdSwitch::isUsed);
  }
};
using AdmobAd = AdSwitch<RemoteConfigAdsKey_Admob>;
using BannerCPAd = AdSwitch<RemoteConfigAdsKey_CPBanner>;
using NativeCPAd = AdSwitch<RemoteConfigAdsKey_CPNative>;
using InterstitialCPAd = AdSwitch<RemoteConfigAdsKey_CPInterstitial>;

// What a cross-promotion banner shows of one promoted game.
struct BannerCpData {
  RemoteConfigAdsKey_CPBanner remoteConfigAdsKey{};
  bool isUsed = false;
  AssetRef<Sprite> Adbg;
  AssetRef<Sprite> Icon1;
  AssetRef<Sprite> Icon2;
  AssetRef<Sprite> Icon3;
  std::string ADPackageName;  // the promoted game's store identifier

  static void reflect(TypeBuilder<BannerCpData>& t);
};

// What a cross-promotion native panel or interstitial shows of one promoted game.
template <class Key>
struct PromotedGamePicture {
  Key remoteConfigAdsKey{};
  bool isUsed = false;
  AssetRef<Sprite> NativeAD;
  std::string ADPackageName;

  static void reflect(TypeBuilder<PromotedGamePicture>& t) {
    t.field("remoteConfigAdsKey", &PromotedGamePicture::remoteConfigAdsKey)
        .field("isUsed", &PromotedGamePicture::isUsed)
        .field("NativeAD", &PromotedGamePicture::NativeAD)
        .field("ADPackageName", &PromotedGamePicture::ADPackageName);
  }
};
using NativeCpData = PromotedGamePicture<RemoteConfigAdsKey_CPNative>;
using InterstitialCpData = PromotedGamePicture<RemoteConfigAdsKey_CPInterstitial>;

}  // namespace cl
