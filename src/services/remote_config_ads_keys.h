#pragma once

#include <array>
#include <string_view>

namespace cl {

// The keys of the remote switches. A member's name is the key of its remote value, written
// exactly so (Bexamir__BannerCP carries two underscores); its value is its position. Member 0
// of each cross-promotion kind switches that placement as a whole, members 1 to 7 the
// promotion of one game each.
enum class RemoteConfigAdsKey_Admob {
  OpenApp,
  Banner,
  BannerNative,
  Interstitial,
  Interstitial_Campaign,
  Rewarded
};
enum class RemoteConfigAdsKey_CPBanner {
  CP_Banner,
  Trelvox_BannerCP,
  Pasquill_BannerCP,
  Lumbrant_BannerCP,
  Kestivo_BannerCP,
  Dravenko_BannerCP,
  Bexamir__BannerCP,
  Yondrel_BannerCP,
};
enum class RemoteConfigAdsKey_CPNative {
  CP_Native,
  Trelvox_NativeCP,
  Pasquill_NativeCP,
  Lumbrant_NativeCP,
  Kestivo_NativeCP,
  Dravenko_NativeCP,
  Bexamir_NativeCP,
  Yondrel_NativeCP,
};
enum class RemoteConfigAdsKey_CPInterstitial {
  CP_Interstitial,
  Trelvox_InterstitialCP,
  Pasquill_InterstitialCP,
  Lumbrant_InterstitialCP,
  Kestivo_InterstitialCP,
  Dravenko_InterstitialCP,
  Bexamir_InterstitialCP,
  Yondrel_InterstitialCP,
};
enum class RemoteConfigAdsKey_Other { VersionUpdate, InternetWarning };

inline constexpr std::array<std::string_view, 6> enumNames(RemoteConfigAdsKey_Admob) {
  return {"OpenApp", "Banner", "BannerNative", "Interstitial", "Interstitial_Campaign", "Rewarded"};
}
inline constexpr std::array<std::string_view, 8> enumNames(RemoteConfigAdsKey_CPBanner) {
  return {"CP_Banner",        "Trelvox_BannerCP",  "Pasquill_BannerCP", "Lumbrant_BannerCP",
          "Kestivo_BannerCP", "Dravenko_BannerCP", "Bexamir__BannerCP", "Yondrel_BannerCP"};
}
inline constexpr std::array<std::string_view, 8> enumNames(RemoteConfigAdsKey_CPNative) {
  return {"CP_Native",        "Trelvox_NativeCP",  "Pasquill_NativeCP", "Lumbrant_NativeCP",
          "Kestivo_NativeCP", "Dravenko_NativeCP", "Bexamir_NativeCP",  "Yondrel_NativeCP"};
}
inline constexpr std::array<std::string_view, 8> enumNames(RemoteConfigAdsKey_CPInterstitial) {
  return {"CP_Interstitial",         "Trelvox_InterstitialCP", "Pasquill_InterstitialCP",
          "Lumbrant_InterstitialCP", "Kestivo_InterstitialCP", "Dravenko_InterstitialCP",
          "Bexamir_InterstitialCP",  "Yondrel_InterstitialCP"};
}
inline constexpr std::array<std::string_view, 2> enumNames(RemoteConfigAdsKey_Other) {
  return {"VersionUpdate", "InternetWarning"};
}

}  // namespace cl
