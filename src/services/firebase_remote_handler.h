#pragma once

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/services/service_task.h"
#include "services/game_event_asset.h"
#include "services/game_event_subscription.h"
#include "services/remote_config_ads_data.h"

namespace cl {

class RemoteConfig;
struct ConfigUpdateEventArgs;

// The second link of the services chain: fetches the remote switches into RemoteConfigAdsData
// at start and whenever the configuration service announces a change.
class FirebaseRemoteHandler : public Behaviour {
 public:
  AssetRef<FirebaseRemoteInit> OnFirebaseRemoteInit;           // listened to
  AssetRef<FirebaseCrashlyticsInit> OnFirebaseCrashlyticInit;  // raised
  AssetRef<RemoteConfigAdsData> remoteConfigAdsData;
  // False until the first remote load is applied.
  bool _isRemoteConfigInitialized = false;

  static void reflect(TypeBuilder<FirebaseRemoteHandler>& t);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void FirstTimeFetchData();
  ServiceTask<> FetchDataAsync();
  void FetchComplete(const ServiceTask<>& fetchTask);
  void FetchRemoteConfigData();
  void ConfigUpdateListenerEventHandler(const RemoteConfig& sender,
                                        const ConfigUpdateEventArgs& args);

 private:
  void applyRemoteData();
  GameEventSubscription subscription_;
  int updateListener_ = 0;
};

}  // namespace cl
