/*
 * Fetches the remote configuration, activates it and applies it to remoteConfigAdsData. Every
 * fetch takes the same path: FetchDataAsync, FetchComplete, activation, then applyRemoteData. It
 * is entered from the init event, from FetchRemoteConfigData and from the update listener.
 */
#include "services/firebase_remote_handler.h"

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/reflection.h"
#include "platform/services/remote_config.h"
#include "services/firebase_handler.h"

namespace cl {

namespace {
// The cache expiration of every fetch: zero, so each one asks the server.
constexpr double kCacheExpiration = 0.0;
}  // namespace

void FirebaseRemoteHandler::reflect(TypeBuilder<FirebaseRemoteHandler>& t) {
  t.field("OnFirebaseRemoteInit", &FirebaseRemoteHandler::OnFirebaseRemoteInit)
      .field("OnFirebaseCrashlyticInit", &FirebaseRemoteHandler::OnFirebaseCrashlyticInit)
      .field("remoteConfigAdsData", &FirebaseRemoteHandler::remoteConfigAdsData)
      .field("_isRemoteConfigInitialized", &FirebaseRemoteHandler::_isRemoteConfigInitialized)
      .method("FirstTimeFetchData", &FirebaseRemoteHandler::FirstTimeFetchData)
      .method("FetchRemoteConfigData", &FirebaseRemoteHandler::FetchRemoteConfigData);
}

void FirebaseRemoteHandler::onEnable() {
  subscription_.subscribe(OnFirebaseRemoteInit.shared(), this,
                          &FirebaseRemoteHandler::FirstTimeFetchData);
}

void FirebaseRemoteHandler::onDisable() {
  subscription_.unsubscribe();
}

void FirebaseRemoteHandler::onDestroy() {
  // The listener is removed here and not in onDisable, so a disabled handler still reacts to
  // updates. Zero means that none is registered.
  if (updateListener_) RemoteConfig::of(engine()).removeConfigUpdateListener(updateListener_);
  updateListener_ = 0;
}

void FirebaseRemoteHandler::FirstTimeFetchData() {
  log().plain("FirebaseRemote Trigger");
  FetchDataAsync();
  RemoteConfig& config = RemoteConfig::of(engine());
  // The init event may be raised more than once; the stored handle keeps a second listener from
  // being added.
  if (!updateListener_) {
    Ref<FirebaseRemoteHandler> self(this);
    updateListener_ =
        config.addConfigUpdateListener([self, &config](const ConfigUpdateEventArgs& args) {
          if (FirebaseRemoteHandler* h = self.get())
            h->ConfigUpdateListenerEventHandler(config, args);
        });
  }
  // Raised without waiting for the fetch: handlers after this one must not assume that remote
  // values are already applied.
  if (OnFirebaseCrashlyticInit) OnFirebaseCrashlyticInit->InvokeEvent();
}

ServiceTask<> FirebaseRemoteHandler::FetchDataAsync() {
  log().plain("Fetching data...");
  RemoteConfig& config = RemoteConfig::of(engine());
  // A document the switches cannot be read from is a failed fetch, not a load.
  if (remoteConfigAdsData) config.expectKinds(remoteConfigAdsData->remoteKinds());
  ServiceTask<> task = config.fetchAsync(kCacheExpiration);
  Ref<FirebaseRemoteHandler> self(this);
  task.continueWithOnMainThread([self](const ServiceTask<>& done) {
    if (FirebaseRemoteHandler* h = self.get()) h->FetchComplete(done);
  });
  // This task covers the fetch only; its end does not mean that the values were activated or
  // applied.
  return task;
}

void FirebaseRemoteHandler::FetchComplete(const ServiceTask<>& fetchTask) {
  if (!fetchTask.isCompleted()) {
    log().error("Retrieval hasn't finished.");
    return;
  }
  RemoteConfig& config = RemoteConfig::of(engine());
  ConfigInfo info = config.info();
  // A completed task may still have failed, so the outcome is read from the service's own status.
  // On failure nothing is activated and remoteConfigAdsData keeps what it had.
  if (info.lastFetchStatus != LastFetchStatus::Success) {
    log().error("FetchComplete was unsuccessful\nLastFetchStatus: " +
                std::string(enumName(info.lastFetchStatus)));
    return;
  }
  Ref<FirebaseRemoteHandler> self(this);
  // Applied whatever the activation reports: an unchanged document is still the server's.
  config.activateAsync().continueWithOnMainThread([self](const ServiceTask<bool>&) {
    if (FirebaseRemoteHandler* h = self.get()) h->applyRemoteData();
  });
}

void FirebaseRemoteHandler::applyRemoteData() {
  // Set even when no remoteConfigAdsData is assigned.
  _isRemoteConfigInitialized = true;
  if (remoteConfigAdsData) remoteConfigAdsData->applyRemoteValues(RemoteConfig::of(engine()));
  log().plain("Remote data loaded and ready for use. Last fetch time " +
              formatFetchTime(RemoteConfig::of(engine()).info().fetchTimeMs) + ".");
}

void FirebaseRemoteHandler::FetchRemoteConfigData() {
  FirebaseHandler* facade = FirebaseHandler::instance->get();
  // Unlike the init event, which follows a passed dependency check, this can be called at any
  // time, so it tests the facade itself.
  if (facade && facade->isFirebaseEnabled) FetchDataAsync();
}

void FirebaseRemoteHandler::ConfigUpdateListenerEventHandler(const RemoteConfig&,
                                                             const ConfigUpdateEventArgs& args) {
  if (args.error != RemoteConfigError::None) {
    log().plain("Error occurred while listening: " + std::string(enumName(args.error)));
    return;
  }
  std::string keys;
  // The separator goes before each key but the first: a and b give "a, b".
  for (const std::string& k : args.updatedKeys) keys += (keys.empty() ? "" : ", ") + k;
  log().plain("Updated keys: " + keys);
  // The announcement is used only for its key names; the values come with a new fetch.
  FetchDataAsync();
}

}  // namespace cl
