#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "services/game_event_asset.h"
#include "services/game_event_subscription.h"
#include "services/remote_config_ads_data.h"

namespace cl {

class AppOpenAdController;
class BannerViewController;
class ConsentController;
class Engine;
class InterstitialAdController;
class NativeBannerViewController;
class RewardedAdController;
class SceneObject;
class VersionUpdater;

// The one facade through which the game deals with advertisements: the device and connection
// tests that decide whether they may be used at all, the player's consent, the start of the
// ads library and its first requests, the connection monitor, and every placement (request,
// show and hide of each kind behind its gate of availability, local switch and remote switch).
// The run's instance is found among the loaded objects or made from the resource template
// "AdsController" (assets/prefabs/AdsController.json) and lives for the run.
//
// Start paths for the start-up scenes: Initialize() (what InitializeAds and the AdsInit event
// call; safe to reach twice), the request operations (RequestRewardBasedVideo,
// RequestBannerNative, ...), ChangeBannerPosition and ShowBanner. No advertisement is asked
// for before the player's consent is settled, whichever path comes first.
class AdsController : public Behaviour {
 public:
  static inline ClassValue<Ref<AdsController>> _instance{};
  bool _testAd = false;  // use the ads library's published test units
  Ref<ConsentController> consentController;
  bool isOpenAppAdUsed = true;
  Ref<AppOpenAdController> openAdController;
  bool isBannerAdUsed = true;
  Ref<BannerViewController> banner;
  bool isNativeAdUsed = true;
  Ref<NativeBannerViewController> nativeBanner;
  bool isInterstitialAdUsed_MM = true;
  Ref<InterstitialAdController> interstitial;
  bool isRewardedAdUsed = true;
  Ref<RewardedAdController> rewardedAd;
  // A full-screen panel marked by OpenAppChecker is up: no app-open advertisement on return.
  static inline ClassValue<bool> isAnyAdShowing{false};
  bool isBannerCPShowing = false;
  bool isBannerNativeCPShowing = false;
  Ref<SceneObject> _CPBannerAd;
  Ref<SceneObject> _CPNativeAd;
  Ref<SceneObject> _CPInterstitalAd;
  // Curtains: raised by callers, lowered only by the ads side.
  Ref<SceneObject> _OpenAppLoadingScreen;
  Ref<SceneObject> _LoadingScreen;
  Ref<SceneObject> _RewardedLoading;
  Ref<SceneObject> _InternetWarningPannel;  // its button calls TryAgain()
  Ref<VersionUpdater> _UpdateVersionPannel;
  AssetRef<AdsInit> AdsInitAddedEvents;
  AssetRef<RemoteConfigAdsData> remoteConfigAdsData;
  std::optional<std::string> _API_Level;  // none in test mode or when it cannot be read
  std::vector<std::string> ExculdeDevicesList;
  std::string _deviceModel;
  bool isDeviceExculde = true;  // until start has run
  bool isAdmobInitialized = false;
  // The library's start: none = not begun (or failed), false = under way, true = done.
  static inline ClassValue<std::optional<bool>> _isInitialized{};
  static constexpr float adRequestDealy = 0.3f;  // scaled seconds between the first requests
  float pingInterval = 5.0f;
  // The test devices handed to the consent library: the simulator and the build's device.
  static std::vector<std::string> TestDeviceIds();

  static void reflect(TypeBuilder<AdsController>& t);

  // The run's controller: the one known, else one among the loaded objects, else one made
  // from the resource template; none only when the template is missing.
  static AdsController* Instance(Engine& engine);
  // The run's controller if there is one, never made: for what runs while objects go (a
  // panel closing as its scene is torn down).
  static AdsController* existing(Engine& engine);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

  // ---- start ----
  void Initialize();
  void InitializedSDK();
  void InitializeGoogleMobileAdsConsent();
  void InitializeGoogleMobileAds();
  bool AdAvailability();
  bool IsInternetAvailable();
  // The platform's API level; none (with an error line) when it cannot be read.
  std::optional<int> getSDKInt();
  bool CheckExculdeDeviceModel();
  void SetUpTestIDs();
  void TryAgain();
  void _ShowAndroidToastMessage(std::string message);
  void IsUpdateVersionAvailable();

  // ---- placements ----
  void RequestOpenApp();
  void RequestBanner();
  void RequestBannerNative();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void ShowOpenApp();
  void ShowBanner();
  void HideBanner();
  void ChangeBannerPosition(int adPosition);
  void ShowBannerNative();
  void HideBannerNative();
  void ShowCPNative();
  void HideCPNative();
  void ShowBannerCp();
  void HideBannerCp();
  void ShowCPInterstitial();
  void HideCPInterstitial();
  bool IsBannerShow();
  bool IsNativeBannerShow();
  void ShowInterstitial();
  void ShowInterstitialCampaign();
  void ShowInterstitialWithLoading();
  void ShowInterstitialCampaignWithLoading();
  void ShowRewaredVideo();
  bool IsRewaredVideo();
  // The rewarded unit's reward becomes `rewardevent`, replacing any earlier one.
  void AddRewardEvent(const Event<>& rewardevent);
  void ShowWatchVideoAD();

  // Raises a curtain (callers do; the ads side lowers it).
  static void raise(const Ref<SceneObject>& curtain);
  static void lower(const Ref<SceneObject>& curtain);

 private:
  Routine InitializeFullScreenAds();
  Routine TestConnection();
  Routine ShowDelayAd();
  Routine ShowRewardedDelayAd();
  bool admobSwitch(RemoteConfigAdsKey_Admob key) const;

  GameEventSubscription subscription_;
};

}  // namespace cl
