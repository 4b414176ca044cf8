/*
 * Copies remote values into the asset's switches and answers queries from them. The flow is one
 * way: remote values fill the four switch lists, and the content records then take their state
 * from those lists by key. The entries already in the lists decide which switches are read, as
 * none are added or removed here.
 */
#include "services/remote_config_ads_data.h"

#include "platform/engine/enum_names.h"
#include "platform/engine/reflection.h"
#include "platform/services/remote_config.h"

namespace cl {

namespace {

// The search stops at the first match even when that entry is off: with Banner off followed by a
// second Banner on, the answer is off.
template <class Entry, class Key>
bool statusIn(const std::vector<Entry>& list, Key key) {
  for (const Entry& e : list)
    if (e.remoteConfigAdsKey == key) return e.isUsed;
  return false;
}

// The key's name is looked up, not its number, so a changed spelling in enumNames changes which
// remote value is read.
template <class Entry>
void readSwitches(std::vector<Entry>& list, const RemoteConfig& config) {
  for (Entry& e : list) e.isUsed = config.getValue(enumName(e.remoteConfigAdsKey)).booleanValue();
}

// A key that occurs twice leaves one entry in the map, since the second assignment stores the same
// kind under the same name.
template <class Entry>
void addKinds(const std::vector<Entry>& list, std::map<std::string, RemoteValueKind>& kinds) {
  for (const Entry& e : list)
    kinds[std::string(enumName(e.remoteConfigAdsKey))] = RemoteValueKind::Boolean;
}

}  // namespace

void RemoteConfigAdsData::reflect(TypeBuilder<RemoteConfigAdsData>& t) {
  t.field("admobAd", &RemoteConfigAdsData::admobAd)
      .field("bannerCPAds", &RemoteConfigAdsData::bannerCPAds)
      .field("nativeCPAds", &RemoteConfigAdsData::nativeCPAds)
      .field("interstitialCPAds", &RemoteConfigAdsData::interstitialCPAds)
      .field("isUpdateVersionUsed", &RemoteConfigAdsData::isUpdateVersionUsed)
      .field("isInternetWarningUsed", &RemoteConfigAdsData::isInternetWarningUsed)
      .field("bannerCpData", &RemoteConfigAdsData::bannerCpData)
      .field("bannerNativeCpData", &RemoteConfigAdsData::bannerNativeCpData)
      .field("InterstitialCpData", &RemoteConfigAdsData::InterstitialCpData);
}

bool RemoteConfigAdsData::AdmobAdstatus(RemoteConfigAdsKey_Admob key) const {
  return statusIn(admobAd, key);
}
bool RemoteConfigAdsData::BannerCPAdstatus(RemoteConfigAdsKey_CPBanner key) const {
  return statusIn(bannerCPAds, key);
}
bool RemoteConfigAdsData::NativeCPAdstatus(RemoteConfigAdsKey_CPNative key) const {
  return statusIn(nativeCPAds, key);
}
bool RemoteConfigAdsData::InterstitialCPAdstatus(RemoteConfigAdsKey_CPInterstitial key) const {
  return statusIn(interstitialCPAds, key);
}

// A record whose key has no switch entry goes off, whatever it held before. The placement's own
// switch is not consulted: with CP_Banner off and Trelvox_BannerCP on, the Trelvox_BannerCP record
// is still marked used.
void RemoteConfigAdsData::AllCPAdStatus() {
  for (BannerCpData& e : bannerCpData) e.isUsed = BannerCPAdstatus(e.remoteConfigAdsKey);
  for (NativeCpData& e : bannerNativeCpData) e.isUsed = NativeCPAdstatus(e.remoteConfigAdsKey);
  // The leading :: names the type, since inside this class the plain name means the list.
  for (::cl::InterstitialCpData& e : InterstitialCpData)
    e.isUsed = InterstitialCPAdstatus(e.remoteConfigAdsKey);
}

void RemoteConfigAdsData::applyRemoteValues(const RemoteConfig& config) {
  readSwitches(admobAd, config);
  readSwitches(bannerCPAds, config);
  readSwitches(nativeCPAds, config);
  readSwitches(interstitialCPAds, config);
  // Must follow the four reads above; run earlier, it would copy the previous states, and a
  // promotion just switched on would stay off until the next call.
  AllCPAdStatus();
  isUpdateVersionUsed =
      config.getValue(enumName(RemoteConfigAdsKey_Other::VersionUpdate)).doubleValue();
  isInternetWarningUsed =
      config.getValue(enumName(RemoteConfigAdsKey_Other::InternetWarning)).booleanValue();
}

// Walks the same four lists as applyRemoteValues, so the kinds must match how that method reads:
// Boolean for booleanValue, Number for doubleValue. A key added to one method belongs in the
// other.
std::map<std::string, RemoteValueKind> RemoteConfigAdsData::remoteKinds() const {
  std::map<std::string, RemoteValueKind> kinds;
  addKinds(admobAd, kinds);
  addKinds(bannerCPAds, kinds);
  addKinds(nativeCPAds, kinds);
  addKinds(interstitialCPAds, kinds);
  kinds[std::string(enumName(RemoteConfigAdsKey_Other::VersionUpdate))] = RemoteValueKind::Number;
  kinds[std::string(enumName(RemoteConfigAdsKey_Other::InternetWarning))] =
      RemoteValueKind::Boolean;
  return kinds;
}

}  // namespace cl
