/*
 * Runs the game's advertisements from one persistent controller. Raising AdsInitAddedEvents leads
 * through the consent check to the start of the ads library; when that succeeds, a routine
 * requests the first ads at intervals and another keeps watching the connection. Placement calls
 * then pass a chain of gates (device, library, connection, usage flag and, for showing, the remote
 * switch) before they reach the unit controllers. Where a gate is closed, several of them lower
 * the loading screen or show the game's own CP panel instead. The instance and the initialization
 * state are shared by all controllers.
 */
#include "services/ads_controller.h"

#include <any>

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/services/application_services.h"
#include "platform/services/consent_information.h"
#include "platform/services/mobile_ads.h"
#include "platform/services/os_bridge.h"
#include "services/ad_unit_ids.h"
#include "services/app_open_ad_controller.h"
#include "services/banner_view_controller.h"
#include "services/consent_controller.h"
#include "services/firebase_handler.h"
#include "services/firebase_remote_handler.h"
#include "services/interstitial_ad_controller.h"
#include "services/native_banner_view_controller.h"
#include "services/rewarded_ad_controller.h"
#include "services/version_updater.h"

namespace cl {

namespace {
constexpr const char* kTemplate = "AdsController";
// The dollar sign is how Java names a nested class at run time: VERSION is declared inside
// android.os.Build.
constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
// Below this much memory an API 27 device cannot hold the advertisements.
constexpr int kMinimumMemoryMB = 600;
}  // namespace

void AdsController::reflect(TypeBuilder<AdsController>& t) {
  using A = AdsController;
  t.field("_testAd", &A::_testAd)
      .field("consentController", &A::consentController)
      .field("isOpenAppAdUsed", &A::isOpenAppAdUsed)
      .field("openAdController", &A::openAdController)
      .field("isBannerAdUsed", &A::isBannerAdUsed)
      .field("banner", &A::banner)
      .field("isNativeAdUsed", &A::isNativeAdUsed)
      .field("nativeBanner", &A::nativeBanner)
      .field("isInterstitialAdUsed_MM", &A::isInterstitialAdUsed_MM)
      .field("interstitial", &A::interstitial)
      .field("isRewardedAdUsed", &A::isRewardedAdUsed)
      .field("rewardedAd", &A::rewardedAd)
      .field("isBannerCPShowing", &A::isBannerCPShowing)
      .field("isBannerNativeCPShowing", &A::isBannerNativeCPShowing)
      .field("_CPBannerAd", &A::_CPBannerAd)
      .field("_CPNativeAd", &A::_CPNativeAd)
      .field("_CPInterstitalAd", &A::_CPInterstitalAd)
      .field("_OpenAppLoadingScreen", &A::_OpenAppLoadingScreen)
      .field("_LoadingScreen", &A::_LoadingScreen)
      .field("_RewardedLoading", &A::_RewardedLoading)
      .field("_InternetWarningPannel", &A::_InternetWarningPannel)
      .field("_UpdateVersionPannel", &A::_UpdateVersionPannel)
      .field("AdsInitAddedEvents", &A::AdsInitAddedEvents)
      .field("remoteConfigAdsData", &A::remoteConfigAdsData)
      .field("ExculdeDevicesList", &A::ExculdeDevicesList)
      .field("_deviceModel", &A::_deviceModel)
      .field("isDeviceExculde", &A::isDeviceExculde)
      .field("isAdmobInitialized", &A::isAdmobInitialized)
      .field("pingInterval", &A::pingInterval)
      .method("Initialize", &A::Initialize)
      .method("InitializedSDK", &A::InitializedSDK)
      .method("InitializeGoogleMobileAdsConsent", &A::InitializeGoogleMobileAdsConsent)
      .method("InitializeGoogleMobileAds", &A::InitializeGoogleMobileAds)
      .method("AdAvailability", &A::AdAvailability)
      .method("IsInternetAvailable", &A::IsInternetAvailable)
      .method("CheckExculdeDeviceModel", &A::CheckExculdeDeviceModel)
      .method("SetUpTestIDs", &A::SetUpTestIDs)
      .method("TryAgain", &A::TryAgain)
      .method("_ShowAndroidToastMessage", &A::_ShowAndroidToastMessage)
      .method("IsUpdateVersionAvailable", &A::IsUpdateVersionAvailable)
      .method("RequestOpenApp", &A::RequestOpenApp)
      .method("RequestBanner", &A::RequestBanner)
      .method("RequestBannerNative", &A::RequestBannerNative)
      .method("RequestInterstitial", &A::RequestInterstitial)
      .method("RequestRewardBasedVideo", &A::RequestRewardBasedVideo)
      .method("ShowOpenApp", &A::ShowOpenApp)
      .method("ShowBanner", &A::ShowBanner)
      .method("HideBanner", &A::HideBanner)
      .method("ChangeBannerPosition", &A::ChangeBannerPosition)
      .method("ShowBannerNative", &A::ShowBannerNative)
      .method("HideBannerNative", &A::HideBannerNative)
      .method("ShowCPNative", &A::ShowCPNative)
      .method("HideCPNative", &A::HideCPNative)
      .method("ShowBannerCp", &A::ShowBannerCp)
      .method("HideBannerCp", &A::HideBannerCp)
      .method("ShowCPInterstitial", &A::ShowCPInterstitial)
      .method("HideCPInterstitial", &A::HideCPInterstitial)
      .method("IsBannerShow", &A::IsBannerShow)
      .method("IsNativeBannerShow", &A::IsNativeBannerShow)
      .method("ShowInterstitial", &A::ShowInterstitial)
      .method("ShowInterstitialCampaign", &A::ShowInterstitialCampaign)
      .method("ShowInterstitialWithLoading", &A::ShowInterstitialWithLoading)
      .method("ShowInterstitialCampaignWithLoading", &A::ShowInterstitialCampaignWithLoading)
      .method("ShowRewaredVideo", &A::ShowRewaredVideo)
      .method("IsRewaredVideo", &A::IsRewaredVideo)
      .method("ShowWatchVideoAD", &A::ShowWatchVideoAD);
}

// The simulator entry is always in the list; the device named by the build is added only when
// there is one.
std::vector<std::string> AdsController::TestDeviceIds() {
  std::vector<std::string> ids{"SIMULATOR"};
  if (!adsTestDeviceId().empty()) ids.emplace_back(adsTestDeviceId());
  return ids;
}

// Finds a controller without making one. The cached reference is tried first, then the scene is
// searched and the find is cached. An object already marked for destruction is passed over, so a
// duplicate that onCreate has rejected does not become the instance.
AdsController* AdsController::existing(Engine& engine) {
  if (AdsController* known = _instance->get()) return known;
  AdsController* found = engine.findObjectOfType<AdsController>();
  if (!found || found->object().destroyRequested()) return nullptr;
  _instance = Ref<AdsController>(found);
  return found;
}

// Like existing, but makes the controller from the template when there is none. Returns null,
// after logging, when the template cannot be made or holds no controller, so callers have to check
// the result.
AdsController* AdsController::Instance(Engine& engine) {
  if (AdsController* known = existing(engine)) return known;
  std::string error;
  SceneObject* made = engine.instantiate(kTemplate, nullptr, &error);
  AdsController* controller = made ? made->getComponent<AdsController>() : nullptr;
  if (!controller) {
    engine.log().error(std::string("AdsController: the resource template \"") + kTemplate +
                       "\" holds no ads controller" + (error.empty() ? "" : ": " + error));
    // Without its controller the new object is of no use; destroying it keeps repeated calls from
    // piling up copies.
    if (made) engine.destroy(made);
    return nullptr;
  }
  _instance = Ref<AdsController>(controller);
  return controller;
}

// ---- life cycle ------------------------------------------------------------------------------

void AdsController::onCreate() {
  // The first controller wins. A later one, for example from a scene loaded again, destroys its
  // whole object and returns before it can take over the instance or be marked persistent.
  if (AdsController* other = _instance->get(); other && other != this) {
    engine().destroy(&object());
    return;
  }
  _instance = Ref<AdsController>(this);
  engine().markPersistent(&object());
}

void AdsController::onEnable() {
  if (_instance->get() != this) return;  // a duplicate on its way out
  // From here on, raising the event starts the ads through Initialize. onDisable ends the
  // subscription, and enabling the object again renews it.
  subscription_.subscribe(AdsInitAddedEvents.shared(), this, &AdsController::Initialize);
}

void AdsController::onDisable() {
  subscription_.unsubscribe();
}

void AdsController::onStart() {
  // With test ads the units get their test ids and the API level is not read.
  if (_testAd) {
    SetUpTestIDs();
  } else if (std::optional<int> level = getSDKInt()) {
    _API_Level = std::to_string(*level);
  }
  _deviceModel = ApplicationServices::of(engine()).deviceModel();
  // Comes after the level and the model are filled in, because the check compares both.
  isDeviceExculde = CheckExculdeDeviceModel();
  // The handlers of ad events can then touch scene objects, which belong to the main thread.
  MobileAds::of(engine()).setRaiseAdEventsOnMainThread(true);
}

// ---- start -------------------------------------------------------------------------------------

std::optional<int> AdsController::getSDKInt() {
  PluginValue value;
  std::string error;
  // The value comes back without a static type. A field that is read but is not an int also counts
  // as a failure and reaches the log below, then possibly with no error text.
  if (OsBridge::of(engine()).getStaticField(kBuildVersionClass, "SDK_INT", value, error))
    if (const int* level = std::any_cast<int>(&value)) return *level;
  log().error("AdsController: the API level cannot be read" + (error.empty() ? "" : ": " + error));
  return std::nullopt;
}

// Both rules apply to API level 27 alone: the model is on the list, or the memory is below the
// minimum. With API 27, 512 MB is excluded and 600 MB is not; with API 28, 512 MB passes. An
// unknown API level excludes nothing.
bool AdsController::CheckExculdeDeviceModel() {
  const bool api27 = _API_Level && *_API_Level == "27";
  for (const std::string& model : ExculdeDevicesList)
    if (_deviceModel == model && api27) return true;
  return api27 && ApplicationServices::of(engine()).systemMemorySize() < kMinimumMemoryMB;
}

bool AdsController::IsInternetAvailable() {
  return ApplicationServices::of(engine()).internetReachability() !=
         NetworkReachability::NotReachable;
}

// The common gate for requests and AdMob showings. The two flags are stored, but the connection is
// asked for on every call, so the answer can change from one call to the next.
bool AdsController::AdAvailability() {
  if (isDeviceExculde || !isAdmobInitialized) return false;
  return IsInternetAvailable();
}

void AdsController::SetUpTestIDs() {
  if (AppOpenAdController* unit = openAdController.get())
    unit->_adUnitId = MobileAds::testAdUnitId(AdKind::AppOpen);
  if (BannerViewController* unit = banner.get())
    unit->_adUnitId = MobileAds::testAdUnitId(AdKind::Banner);
  if (NativeBannerViewController* unit = nativeBanner.get())
    unit->_adUnitId = MobileAds::testAdUnitId(AdKind::Banner);
  if (InterstitialAdController* unit = interstitial.get())
    unit->_adUnitId = MobileAds::testAdUnitId(AdKind::Interstitial);
  if (RewardedAdController* unit = rewardedAd.get())
    unit->_adUnitId = MobileAds::testAdUnitId(AdKind::Rewarded);
}

void AdsController::Initialize() {
  log().plain("AdsController Trigger");
  InitializedSDK();
}

void AdsController::InitializedSDK() {
  // Consent that is already settled skips the gathering step and goes straight to the library.
  const bool settled = ConsentInformation::of(engine()).canRequestAds();
  log().error(settled ? "True" : "False");
  if (settled)
    InitializeGoogleMobileAds();
  else
    InitializeGoogleMobileAdsConsent();
}

void AdsController::InitializeGoogleMobileAdsConsent() {
  log().plain("Google Mobile Ads gathering consent.");
  ConsentController* consent = consentController.get();
  if (!consent) {
    log().error("AdsController: no consentController; the advertisements stay off");
    return;
  }
  // The answer can arrive after this controller has been destroyed. The Ref then gives null and
  // the callback stops, where a captured this would dangle.
  Ref<AdsController> self(this);
  consent->GatherConsent([self](std::optional<std::string> error) {
    AdsController* ads = self.get();
    if (!ads) return;
    ConsentInformation& info = ConsentInformation::of(ads->engine());
    if (error)
      ads->log().error("Failed to gather consent with error: " + *error);
    else
      ads->log().plain("Google Mobile Ads consent updated: " +
                       std::string(enumName(info.consentStatus())));
    // Done on failure as well as success, so that the game runs again however the gathering ended.
    ads->engine().setTimeScale(1.0f);
    // The error does not decide here: if ads may be requested in spite of it, the start goes
    // ahead.
    if (info.canRequestAds()) ads->InitializeGoogleMobileAds();
  });
}

void AdsController::InitializeGoogleMobileAds() {
  // Three states: no value means not started or failed, false means under way, true means done.
  // Only the first lets a call through.
  if (_isInitialized->has_value()) return;  // under way or done
  // Set before the call below, so a second request made while the library is still starting
  // returns at the check above.
  _isInitialized = std::optional<bool>(false);
  log().plain("Google Mobile Ads Initializing.");
  Ref<AdsController> self(this);
  MobileAds::of(engine()).initialize([self](const InitializationStatus* status) {
    AdsController* ads = self.get();
    if (!ads) {
      _isInitialized = std::nullopt;  // the next controller starts again
      return;
    }
    if (!status) {
      ads->log().error("Google Mobile Ads initialization failed.");
      // Back to not started, which lets a later TryAgain make a new attempt.
      _isInitialized = std::nullopt;
      return;
    }
    for (const auto& [name, adapter] : status->adapterStatusMap)
      ads->log().plain("Adapter " + name + " is " +
                       std::string(enumName(adapter.initializationState)));
    ads->log().plain("Google Mobile Ads initialization complete.");
    _isInitialized = std::optional<bool>(true);
    // Has to be set before the routine starts, since AdAvailability refuses every request without
    // it.
    ads->isAdmobInitialized = true;
    ads->startRoutine(ads->InitializeFullScreenAds());
  });
}

// Spreads the first requests out instead of sending them together: app open after 0.1 s, the
// interstitial adRequestDealy seconds later and the banner 0.3 s after that. Each one checks the
// gates again when its turn comes. Native and rewarded ads are not requested here.
Routine AdsController::InitializeFullScreenAds() {
  // Started as a routine of its own because it loops without end; waiting for it would hold back
  // the requests below.
  startRoutine(TestConnection());
  co_await waitSeconds(0.1f);
  RequestOpenApp();
  co_await waitSeconds(adRequestDealy);
  RequestInterstitial();
  co_await waitSeconds(0.3f);
  RequestBanner();
  HideBanner();  // loaded hidden until a scene asks for it
}

Routine AdsController::TestConnection() {
  while (true) {
    // This wait counts game time. Once the warning below has set the time scale to 0, the loop
    // stands still until something, such as TryAgain, lets time run again.
    co_await waitSeconds(pingInterval);
    // Whether losing the connection stops the game is decided by the remote data; without that
    // data there is no warning.
    if (remoteConfigAdsData && remoteConfigAdsData->InternetWarningStatus() &&
        !IsInternetAvailable()) {
      engine().setTimeScale(0.0f);
      raise(_InternetWarningPannel);
    }
    if (!IsInternetAvailable()) continue;
    FirebaseHandler* facade = FirebaseHandler::instance->get();
    FirebaseRemoteHandler* remote = facade ? facade->_firebaseRemoteHandler.get() : nullptr;
    // Repeated each round until the configuration has arrived, so a game started offline gets it
    // after the connection returns.
    if (remote && !remote->_isRemoteConfigInitialized) remote->FetchRemoteConfigData();
  }
}

// Answers the connection warning. While still offline it only shows a toast, and the panel and the
// stopped time stay as they are. Once online it lets time run, lowers the panel and starts the
// library if it is not ready.
void AdsController::TryAgain() {
  if (!IsInternetAvailable()) {
    _ShowAndroidToastMessage("No Internet Connection");
    return;
  }
  engine().setTimeScale(1.0f);
  lower(_InternetWarningPannel);
  // This does not start the library twice: InitializeGoogleMobileAds returns while an earlier
  // attempt is under way, and goes ahead after one that failed.
  if (!isAdmobInitialized) InitializedSDK();
}

void AdsController::_ShowAndroidToastMessage(std::string message) {
  OsBridge& bridge = OsBridge::of(engine());
  // A toast needs an activity to appear in; without one the message is dropped.
  if (!bridge.currentActivity()) return;
  bridge.showToast(std::move(message), 0);  // made on the activity's UI thread
}

void AdsController::IsUpdateVersionAvailable() {
  log().error("Call Version Update");
  if (VersionUpdater* panel = _UpdateVersionPannel.get()) panel->IsUpdateVersionAvailable();
}

// ---- placements --------------------------------------------------------------------------------

bool AdsController::admobSwitch(RemoteConfigAdsKey_Admob key) const {
  // Missing remote data counts as switched off, so the placements that ask here show no AdMob ad
  // without it.
  return remoteConfigAdsData && remoteConfigAdsData->AdmobAdstatus(key);
}

void AdsController::raise(const Ref<SceneObject>& curtain) {
  if (SceneObject* c = curtain.get()) c->setActive(true);
}

// A curtain that is not linked or already down is left alone, so callers can lower one without
// knowing whether it was raised.
void AdsController::lower(const Ref<SceneObject>& curtain) {
  if (SceneObject* c = curtain.get(); c && c->activeSelf()) c->setActive(false);
}

void AdsController::RequestOpenApp() {
  if (!AdAvailability() || !isOpenAppAdUsed) return;
  // The app-open unit is registered for app state changes here, where the other requests call
  // LoadAd.
  if (AppOpenAdController* unit = openAdController.get()) unit->OnAppStateRegister();
}

// The requests do not ask the remote switch, only the show calls do. A banner can therefore be
// loaded while its switch is off and still not be shown.
void AdsController::RequestBanner() {
  if (!AdAvailability() || !isBannerAdUsed) return;
  if (BannerViewController* unit = banner.get()) unit->LoadAd();
}

void AdsController::RequestBannerNative() {
  if (!AdAvailability() || !isNativeAdUsed) return;
  if (NativeBannerViewController* unit = nativeBanner.get()) unit->LoadAd();
}

void AdsController::RequestInterstitial() {
  if (!AdAvailability() || !isInterstitialAdUsed_MM) return;
  if (InterstitialAdController* unit = interstitial.get()) unit->LoadAd();
}

void AdsController::RequestRewardBasedVideo() {
  if (!AdAvailability() || !isRewardedAdUsed) return;
  if (RewardedAdController* unit = rewardedAd.get()) unit->LoadAd();
}

void AdsController::ShowOpenApp() {
  if (AdAvailability() && isOpenAppAdUsed && admobSwitch(RemoteConfigAdsKey_Admob::OpenApp)) {
    if (AppOpenAdController* unit = openAdController.get()) unit->ShowAd();
    return;
  }
  // No ad is coming to end the wait, so the loading screen is taken away here.
  lower(_OpenAppLoadingScreen);
}

void AdsController::ShowBanner() {
  if (!AdAvailability() || !isBannerAdUsed || !admobSwitch(RemoteConfigAdsKey_Admob::Banner))
    return;
  if (BannerViewController* unit = banner.get()) unit->ShowAd();
}

// Asks neither the connection nor the remote switch: a banner that is already up can still be
// hidden after either has gone.
void AdsController::HideBanner() {
  if (!isBannerAdUsed) return;
  if (BannerViewController* unit = banner.get()) unit->HideAd();
}

void AdsController::ChangeBannerPosition(int adPosition) {
  // Checked before the cast, so the unit only gets values within the enumeration's range: 6 is
  // Center and passes, 7 is logged and ignored.
  if (adPosition < 0 || adPosition > static_cast<int>(AdPosition::Center)) {
    log().error("AdsController.ChangeBannerPosition: " + std::to_string(adPosition) +
                " is no banner position (0 to 6); the banner stays where it is");
    return;
  }
  if (!AdAvailability() || !isBannerAdUsed) return;
  if (BannerViewController* unit = banner.get())
    unit->ChangeBannerPosition(static_cast<AdPosition>(adPosition));
}

// Shows one or the other: the AdMob native banner when all its gates are open, otherwise the CP
// panel, which has a remote switch of its own.
void AdsController::ShowBannerNative() {
  if (AdAvailability() && isNativeAdUsed && admobSwitch(RemoteConfigAdsKey_Admob::BannerNative)) {
    if (NativeBannerViewController* unit = nativeBanner.get()) unit->ShowAd();
    return;
  }
  ShowCPNative();
}

// Takes down both forms, since ShowBannerNative may have put up either one.
void AdsController::HideBannerNative() {
  if (NativeBannerViewController* unit = nativeBanner.get(); unit && isNativeAdUsed) unit->HideAd();
  lower(_CPNativeAd);
  isBannerNativeCPShowing = false;
}

// Does not ask AdAvailability, so the panel can also appear offline or on an excluded device, as
// long as the remote data allows it.
void AdsController::ShowCPNative() {
  if (!remoteConfigAdsData ||
      !remoteConfigAdsData->NativeCPAdstatus(RemoteConfigAdsKey_CPNative::CP_Native))
    return;
  raise(_CPNativeAd);
  isBannerNativeCPShowing = true;
}

void AdsController::HideCPNative() {
  lower(_CPNativeAd);
  isBannerNativeCPShowing = false;
}

// ShowBanner does not fall back to this panel by itself, unlike the native pair; it has to be
// called separately.
void AdsController::ShowBannerCp() {
  if (!remoteConfigAdsData ||
      !remoteConfigAdsData->BannerCPAdstatus(RemoteConfigAdsKey_CPBanner::CP_Banner))
    return;
  isBannerCPShowing = true;
  raise(_CPBannerAd);
}

void AdsController::HideBannerCp() {
  isBannerCPShowing = false;
  lower(_CPBannerAd);
}

void AdsController::ShowCPInterstitial() {
  if (!remoteConfigAdsData || !remoteConfigAdsData->InterstitialCPAdstatus(
                                  RemoteConfigAdsKey_CPInterstitial::CP_Interstitial))
    return;
  // Only its panel's close button starts the game again: without one, nothing stops it.
  if (!_CPInterstitalAd) return;
  engine().setTimeScale(0.0f);
  raise(_CPInterstitalAd);
}

// Leaves the time scale as ShowCPInterstitial set it; starting the game again is the close
// button's part.
void AdsController::HideCPInterstitial() {
  lower(_CPInterstitalAd);
}

bool AdsController::IsBannerShow() {
  BannerViewController* unit = banner.get();
  return isBannerAdUsed && unit && unit->IsBannerShow;
}

bool AdsController::IsNativeBannerShow() {
  NativeBannerViewController* unit = nativeBanner.get();
  return isNativeAdUsed && unit && unit->IsBannerShow;
}

// Gives up by lowering the loading screen, which matters when the call comes from ShowDelayAd with
// the screen already up.
void AdsController::ShowInterstitial() {
  if (AdAvailability() && isInterstitialAdUsed_MM &&
      admobSwitch(RemoteConfigAdsKey_Admob::Interstitial)) {
    if (InterstitialAdController* unit = interstitial.get()) unit->ShowAd();
    return;
  }
  lower(_LoadingScreen);
}

// Uses the same interstitial unit as ShowInterstitial, but under the campaign switch.
void AdsController::ShowInterstitialCampaign() {
  if (AdAvailability() && admobSwitch(RemoteConfigAdsKey_Admob::Interstitial_Campaign)) {
    if (InterstitialAdController* unit = interstitial.get()) unit->ShowAd();
    return;
  }
  lower(_LoadingScreen);
}

void AdsController::ShowInterstitialWithLoading() {
  // The gates are checked before the routine raises the loading screen, so the player does not
  // wait 2 s for an ad that is switched off.
  if (AdAvailability() && admobSwitch(RemoteConfigAdsKey_Admob::Interstitial))
    startRoutine(ShowDelayAd());
}

// Without an AdMob campaign ad this turns to the CP interstitial, which appears at once with no
// loading screen.
void AdsController::ShowInterstitialCampaignWithLoading() {
  if (AdAvailability() && admobSwitch(RemoteConfigAdsKey_Admob::Interstitial_Campaign)) {
    startRoutine(ShowDelayAd());
    return;
  }
  if (remoteConfigAdsData && remoteConfigAdsData->InterstitialCPAdstatus(
                                 RemoteConfigAdsKey_CPInterstitial::CP_Interstitial))
    ShowCPInterstitial();
}

Routine AdsController::ShowDelayAd() {
  raise(_LoadingScreen);
  // Real time, because the game may be stopped: with a time scale of 0 a wait in game time would
  // not end and the loading screen would stay up.
  co_await waitRealSeconds(2.0f);
  ShowInterstitial();  // the interstitial's own gate decides again
}

void AdsController::ShowRewaredVideo() {
  if (AdAvailability() && isRewardedAdUsed && admobSwitch(RemoteConfigAdsKey_Admob::Rewarded)) {
    if (RewardedAdController* unit = rewardedAd.get()) unit->ShowAd();
    return;
  }
  lower(_RewardedLoading);
}

// Tells whether a rewarded ad is loaded and can be played now. The remote switch is not part of
// the answer; ShowRewaredVideo checks it when the video is asked for.
bool AdsController::IsRewaredVideo() {
  RewardedAdController* unit = rewardedAd.get();
  return AdAvailability() && unit && isRewardedAdUsed && unit->IsAdLoaded();
}

void AdsController::AddRewardEvent(const Event<>& rewardevent) {
  // The assignment replaces the reward set before, so rewards from different placements do not add
  // up.
  if (RewardedAdController* unit = rewardedAd.get()) unit->OnUserEarnedRewardEvent = rewardevent;
}

void AdsController::ShowWatchVideoAD() {
  startRoutine(ShowRewardedDelayAd());
}

Routine AdsController::ShowRewardedDelayAd() {
  // Only the remote switch is checked before the curtain goes up. The other gates are checked
  // after the 3 s by ShowRewaredVideo, which lowers the curtain again if one of them is closed.
  if (!admobSwitch(RemoteConfigAdsKey_Admob::Rewarded)) co_return;
  raise(_RewardedLoading);
  co_await waitRealSeconds(3.0f);
  ShowRewaredVideo();
}

}  // namespace cl
