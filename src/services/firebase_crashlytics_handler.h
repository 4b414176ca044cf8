#pragma once

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "services/game_event_asset.h"
#include "services/game_event_subscription.h"

namespace cl {

// The third link of the services chain: turns on fatal crash reporting, then raises the next.
class FirebaseCrashlyticsHandler : public Behaviour {
 public:
  AssetRef<FirebaseCrashlyticsInit> OnFirebaseCrashlyticsInit;  // listened to
  AssetRef<FirebaseAnalyticsInit> OnFirebaseAnalyticsInit;      // raised

  static void reflect(TypeBuilder<FirebaseCrashlyticsHandler>& t);

  void onEnable() override;
  void onDisable() override { subscription_.unsubscribe(); }
  void FirebaseCrashlyticsInitilizer();

 private:
  GameEventSubscription subscription_;
};

}  // namespace cl
