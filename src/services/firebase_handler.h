#pragma once

#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/ref.h"
#include "services/game_event_asset.h"
#include "services/game_event_subscription.h"

namespace cl {

class FirebaseRemoteHandler;

// The service facade: checks the platform's service dependencies when FirebaseInit is raised,
// turns the services on, and is the analytics service's sink. The first one lives for the run;
// a later one removes its own object.
class FirebaseHandler : public Behaviour {
 public:
  // The platform dependencies were found usable; until then no service call is made.
  bool isFirebaseEnabled = false;
  static inline ClassValue<Ref<FirebaseHandler>> instance{};
  AssetRef<FirebaseInit> OnFirebaseAddedEvent;        // listened to
  AssetRef<FirebaseRemoteInit> OnFirebaseRemoteInit;  // raised
  Ref<FirebaseRemoteHandler> _firebaseRemoteHandler;

  static void reflect(TypeBuilder<FirebaseHandler>& t);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  void InitilizedFirebase();
  void _SendEvents(std::string _event);

 private:
  bool isInstance() const { return instance->get() == this; }
  GameEventSubscription subscription_;
};

}  // namespace cl
