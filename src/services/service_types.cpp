/*
 * Makes the services known to the engine in three separate steps: behaviour types go into the type
 * registry under a text name, data asset types get loaders, and the advertisement gate becomes an
 * engine subsystem. The functions only register; they start no service and raise no event. The
 * event assets loaded here link the services at run time, as when SplashScreen or
 * ServicesChainStarter raises FirebaseInit through an AssetRef.
 */
#include "services/service_types.h"

#include "platform/engine/data_asset.h"
#include "platform/engine/reflection.h"
#include "platform/services/ads_gate.h"
#include "services/ads_controller.h"
#include "services/ads_controller_gate.h"
#include "services/app_open_ad_controller.h"
#include "services/banner_cp.h"
#include "services/banner_native_cp.h"
#include "services/banner_random.h"
#include "services/banner_view_controller.h"
#include "services/consent_controller.h"
#include "services/coroutine_runner.h"
#include "services/firebase_analytics_handler.h"
#include "services/firebase_crashlytics_handler.h"
#include "services/firebase_handler.h"
#include "services/firebase_remote_handler.h"
#include "services/game_event_asset.h"
#include "services/initialize_ads.h"
#include "services/interstitial_ad_controller.h"
#include "services/interstitial_cp_controller.h"
#include "services/native_ad_script.h"
#include "services/native_banner_view_controller.h"
#include "services/open_app_checker.h"
#include "services/pre_splash.h"
#include "services/remote_config_ads_data.h"
#include "services/request_remaining_ads.h"
#include "services/rewarded_ad_controller.h"
#include "services/services_chain_starter.h"
#include "services/show_ads_on_pannels.h"
#include "services/splash_screen.h"
#include "services/version_updater.h"
#include "services/watch_video.h"

namespace cl {

// The text is the registered name and nothing ties it to the class name, so renaming a class alone
// still compiles and leaves the old name registered. Odd spellings such as ShowAdsOnPannels must
// stay the same here as in the data that uses them.
void registerServiceTypes(TypeRegistry& registry) {
  registry.add<WatchVideo>("WatchVideo");
  registry.add<FirebaseHandler>("FirebaseHandler");
  registry.add<FirebaseRemoteHandler>("FirebaseRemoteHandler");
  registry.add<FirebaseCrashlyticsHandler>("FirebaseCrashlyticsHandler");
  registry.add<FirebaseAnalyticsHandler>("FirebaseAnalyticsHandler");
  registry.add<VersionUpdater>("VersionUpdater");
  registry.add<ServicesChainStarter>("ServicesChainStarter");
  registry.add<CoroutineRunner>("CoroutineRunner");
  registry.add<PreSplash>("PreSplash");
  registry.add<SplashScreen>("SplashScreen");
  registry.add<InitializeAds>("InitializeAds");
  registry.add<RequestRemainingAds>("RequestRemainingAds");
  registry.add<AdsController>("AdsController");
  registry.add<ConsentController>("ConsentController");
  registry.add<AppOpenAdController>("AppOpenAdController");
  registry.add<BannerViewController>("BannerViewController");
  registry.add<NativeBannerViewController>("NativeBannerViewController");
  registry.add<InterstitialAdController>("InterstitialAdController");
  registry.add<RewardedAdController>("RewardedAdController");
  registry.add<ShowAdsOnPannels>("ShowAdsOnPannels");
  registry.add<NativeAdScript>("NativeAdScript");
  registry.add<OpenAppChecker>("OpenAppChecker");
  registry.add<BannerCp>("BannerCp");
  registry.add<BannerNativeCp>("BannerNativeCp");
  registry.add<BannerRandom>("BannerRandom");
  registry.add<InterstitialCPController>("InterstitialCPController");
}

// The second argument is the folder under assets/. Six types share "events", so the type argument,
// not the folder, tells their loaders apart.
void installServiceAssets(Engine& engine) {
  addDataAssetLoader<FirebaseInit>(engine, "events");
  addDataAssetLoader<FirebaseRemoteInit>(engine, "events");
  addDataAssetLoader<FirebaseCrashlyticsInit>(engine, "events");
  addDataAssetLoader<FirebaseAnalyticsInit>(engine, "events");
  addDataAssetLoader<AdsInit>(engine, "events");
  addDataAssetLoader<OnGameResourcesAdded>(engine, "events");
  // The one type kept outside "events"; VersionUpdater reads the newest published version from it.
  addDataAssetLoader<RemoteConfigAdsData>(engine, "remote");
}

void installAdvertisements(Engine& engine) {
  // Added under the AdsGate type, so callers need not know AdsControllerGate. The unique_ptr hands
  // ownership to the engine.
  engine.addSubsystem<AdsGate>(std::make_unique<AdsControllerGate>(engine));
}

}  // namespace cl
