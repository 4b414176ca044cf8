#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/type_registry.h"
#include "services/remote_config_ads_records.h"

namespace cl {

class RemoteConfig;
enum class RemoteValueKind;

// The remote switches of every advertisement placement, cross-promotion panel, the network
// warning and the update panel: one shared asset (assets/remote/) that the ads controller, the
// remote handler and the cross-promotion widgets read. The lists' entries and every value
// before the first remote load are asset data; the remote handler writes the server's values
// into it on the frame thread, where the placements read it.
class RemoteConfigAdsData : public Asset {
 public:
  static constexpr const char* kAssetKind = "RemoteConfigAdsData";

  std::vector<AdmobAd> admobAd;
  std::vector<BannerCPAd> bannerCPAds;
  std::vector<NativeCPAd> nativeCPAds;
  std::vector<InterstitialCPAd> interstitialCPAds;
  double isUpdateVersionUsed = 0.0;  // the newest version published
  bool isInternetWarningUsed = false;
  std::vector<BannerCpData> bannerCpData;
  std::vector<NativeCpData> bannerNativeCpData;
  std::vector<::cl::InterstitialCpData> InterstitialCpData;

  static void reflect(TypeBuilder<RemoteConfigAdsData>& t);

  // The first entry with the key in its list answers; false when none has it.
  bool AdmobAdstatus(RemoteConfigAdsKey_Admob key) const;
  bool BannerCPAdstatus(RemoteConfigAdsKey_CPBanner key) const;
  bool NativeCPAdstatus(RemoteConfigAdsKey_CPNative key) const;
  bool InterstitialCPAdstatus(RemoteConfigAdsKey_CPInterstitial key) const;
  // Each content record takes the state of its promotion's switch.
  void AllCPAdStatus();

  double UpdateVersionStatus() const { return isUpdateVersionUsed; }
  void UpdateVersionStatus(double status) { isUpdateVersionUsed = status; }
  bool InternetWarningStatus() const { return isInternetWarningUsed; }
  void InternetWarningStatus(bool status) { isInternetWarningUsed = status; }

  // Every switch from the active remote values: each entry of the four switch lists by its
  // key's name, then the content records, the version and the warning. A key the server does
  // not hold reads off (and the version 0).
  void applyRemoteValues(const RemoteConfig& config);
  // What each key is read as, for checking a fetched document before it is used.
  std::map<std::string, RemoteValueKind> remoteKinds() const;
};

}  // namespace cl
