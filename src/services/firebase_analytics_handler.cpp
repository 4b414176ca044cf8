/*
 * Waits for its init event, switches analytics collection on if the facade reports the services as
 * enabled, and raises the ads event in either case. The subscription is made in onEnable and
 * dropped in onDisable, so a disabled handler does not pass the chain on.
 */
#include "services/firebase_analytics_handler.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/services/analytics_client.h"
#include "services/firebase_handler.h"

namespace cl {

void FirebaseAnalyticsHandler::reflect(TypeBuilder<FirebaseAnalyticsHandler>& t) {
  t.field("OnFirebaseAnalyticsInit", &FirebaseAnalyticsHandler::OnFirebaseAnalyticsInit)
      .field("OnAdsControllerInit", &FirebaseAnalyticsHandler::OnAdsControllerInit)
      .method("FirebaseAnalyticsInitilizer",
              &FirebaseAnalyticsHandler::FirebaseAnalyticsInitilizer);
}

void FirebaseAnalyticsHandler::onEnable() {
  subscription_.subscribe(OnFirebaseAnalyticsInit.shared(), this,
                          &FirebaseAnalyticsHandler::FirebaseAnalyticsInitilizer);
}

void FirebaseAnalyticsHandler::FirebaseAnalyticsInitilizer() {
  log().plain("FirebaseAnalytics Trigger");
  // Null when no facade exists, which counts as not enabled.
  FirebaseHandler* facade = FirebaseHandler::instance->get();
  if (facade && facade->isFirebaseEnabled) AnalyticsClient::of(engine()).setCollectionEnabled(true);
  if (OnAdsControllerInit) OnAdsControllerInit->InvokeEvent();
}

}  // namespace cl
