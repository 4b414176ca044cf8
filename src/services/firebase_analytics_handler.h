#pragma once

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "services/game_event_asset.h"
#include "services/game_event_subscription.h"

namespace cl {

// The fourth link of the services chain: turns on analytics collection, then starts the ads.
class FirebaseAnalyticsHandler : public Behaviour {
 public:
  AssetRef<FirebaseAnalyticsInit> OnFirebaseAnalyticsInit;  // listened to
  AssetRef<AdsInit> OnAdsControllerInit;                    // raised

  static void reflect(TypeBuilder<FirebaseAnalyticsHandler>& t);

  void onEnable() override;
  void onDisable() override { subscription_.unsubscribe(); }
  void FirebaseAnalyticsInitilizer();

 private:
  GameEventSubscription subscription_;
};

}  // namespace cl
