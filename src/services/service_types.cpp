#include "services/service_types.h"

#include "platform/engine/data_asset.h"
#include "platform/engine/reflection.h"
#include "services/firebase_analytics_handler.h"
#include "services/firebase_crashlytics_handler.h"
#include "services/firebase_handler.h"
#include "services/firebase_remote_handler.h"
#include "services/game_event_asset.h"
#include "services/remote_config_ads_data.h"
#include "services/services_chain_starter.h"
#include "services/version_updater.h"
#include "services/watch_video.h"

namespace cl {

void registerServiceTypes(TypeRegistry& registry) {
  registry.add<WatchVideo>("WatchVideo");
  registry.add<FirebaseHandler>("FirebaseHandler");
  registry.add<FirebaseRemoteHandler>("FirebaseRemoteHandler");
  registry.add<FirebaseCrashlyticsHandler>("FirebaseCrashlyticsHandler");
  registry.add<FirebaseAnalyticsHandler>("FirebaseAnalyticsHandler");
  registry.add<VersionUpdater>("VersionUpdater");
  registry.add<ServicesChainStarter>("ServicesChainStarter");
}

void installServiceAssets(Engine& engine) {
  addDataAssetLoader<FirebaseInit>(engine, "events");
  addDataAssetLoader<FirebaseRemoteInit>(engine, "events");
  addDataAssetLoader<FirebaseCrashlyticsInit>(engine, "events");
  addDataAssetLoader<FirebaseAnalyticsInit>(engine, "events");
  addDataAssetLoader<AdsInit>(engine, "events");
  addDataAssetLoader<OnGameResourcesAdded>(engine, "events");
  addDataAssetLoader<RemoteConfigAdsData>(engine, "remote");
}

}  // namespace cl
