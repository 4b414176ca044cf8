/*
 * Keeps one facade for the run and opens the services chain: the first instance registers itself
 * and an analytics sink, and its init event starts an asynchronous dependency check. Only a good
 * result sets isFirebaseEnabled, the flag the later handlers test, and raises the remote event.
 * Events sent through the sink come back to the current instance and are dropped while the flag is
 * false.
 */
#include "services/firebase_handler.h"

#include "platform/engine/reflection.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/scene_object.h"
#include "platform/services/analytics_client.h"
#include "platform/services/analytics_service.h"
#include "platform/services/service_app.h"
#include "services/firebase_remote_handler.h"

namespace cl {

namespace {

// The analytics service as the game's event helper reaches it: through the facade's instance.
class FacadeAnalytics : public AnalyticsService {
 public:
  // Looked up on each call, so the sink holds no pointer to a facade that may be gone.
  bool available() const override { return FirebaseHandler::instance->get() != nullptr; }
  void sendEvent(std::string_view name) override {
    if (FirebaseHandler* facade = FirebaseHandler::instance->get())
      facade->_SendEvents(std::string(name));
  }
};

}  // namespace

void FirebaseHandler::reflect(TypeBuilder<FirebaseHandler>& t) {
  t.field("isFirebaseEnabled", &FirebaseHandler::isFirebaseEnabled)
      .field("OnFirebaseAddedEvent", &FirebaseHandler::OnFirebaseAddedEvent)
      .field("OnFirebaseRemoteInit", &FirebaseHandler::OnFirebaseRemoteInit)
      .field("_firebaseRemoteHandler", &FirebaseHandler::_firebaseRemoteHandler)
      .method("InitilizedFirebase", &FirebaseHandler::InitilizedFirebase)
      .method("_SendEvents", &FirebaseHandler::_SendEvents);
}

void FirebaseHandler::onCreate() {
  // The isInstance test keeps the registered object from destroying itself should onCreate run on
  // it again.
  if (instance->get() && !isInstance()) {
    engine().destroy(&object());
    return;
  }
  instance = Ref<FirebaseHandler>(this);
  engine().markPersistent(&object());
  // An analytics service that is already present is kept.
  if (!AnalyticsService::of(engine()))
    engine().addSubsystem<AnalyticsService>(std::make_unique<FacadeAnalytics>());
}

void FirebaseHandler::onEnable() {
  // A duplicate waiting for its removal must not run the check a second time.
  if (!isInstance()) return;
  subscription_.subscribe(OnFirebaseAddedEvent.shared(), this,
                          &FirebaseHandler::InitilizedFirebase);
}

void FirebaseHandler::onDisable() {
  subscription_.unsubscribe();
}

void FirebaseHandler::InitilizedFirebase() {
  log().plain("Firebase Trigger");
  Ref<FirebaseHandler> self(this);
  ServiceApp::of(engine()).checkAndFixDependenciesAsync().continueWithOnMainThread(
      [self](const ServiceTask<DependencyStatus>& task) {
        FirebaseHandler* h = self.get();
        if (!h) return;
        DependencyStatus status = task.result();
        // Either failure leaves the flag as it was and raises nothing, so the chain stops here. A
        // faulted task logs its own error, otherwise the name of the status is logged.
        if (task.isFaulted() || status != DependencyStatus::Available) {
          h->log().error("Could not resolve all Firebase dependencies: " +
                         (task.isFaulted() ? task.error() : std::string(enumName(status))));
          return;
        }
        // Set before the event is raised, because handlers reached through it test this flag.
        h->isFirebaseEnabled = true;
        if (h->OnFirebaseRemoteInit) h->OnFirebaseRemoteInit->InvokeEvent();
      });
}

void FirebaseHandler::_SendEvents(std::string _event) {
  if (isFirebaseEnabled) AnalyticsClient::of(engine()).logEvent(_event);
}

}  // namespace cl
