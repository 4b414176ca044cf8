/*
 * On its init event, asks the crash reporter to treat uncaught exceptions as fatal, provided the
 * facade exists and is enabled, then raises the analytics event. The handler listens only between
 * onEnable and onDisable.
 */
#include "services/firebase_crashlytics_handler.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/services/crash_reporter.h"
#include "services/firebase_handler.h"

namespace cl {

void FirebaseCrashlyticsHandler::reflect(TypeBuilder<FirebaseCrashlyticsHandler>& t) {
  t.field("OnFirebaseCrashlyticsInit", &FirebaseCrashlyticsHandler::OnFirebaseCrashlyticsInit)
      .field("OnFirebaseAnalyticsInit", &FirebaseCrashlyticsHandler::OnFirebaseAnalyticsInit)
      .method("FirebaseCrashlyticsInitilizer",
              &FirebaseCrashlyticsHandler::FirebaseCrashlyticsInitilizer);
}

void FirebaseCrashlyticsHandler::onEnable() {
  subscription_.subscribe(OnFirebaseCrashlyticsInit.shared(), this,
                          &FirebaseCrashlyticsHandler::FirebaseCrashlyticsInitilizer);
}

void FirebaseCrashlyticsHandler::FirebaseCrashlyticsInitilizer() {
  log().plain("FirebaseCrashlytics Trigger");
  FirebaseHandler* facade = FirebaseHandler::instance->get();
  if (facade && facade->isFirebaseEnabled)
    CrashReporter::of(engine()).setReportUncaughtExceptionsAsFatal(true);
  // Outside the check above, so the analytics link still starts when crash reporting was not set
  // up; an unassigned event ends the chain here.
  if (OnFirebaseAnalyticsInit) OnFirebaseAnalyticsInit->InvokeEvent();
}

}  // namespace cl
