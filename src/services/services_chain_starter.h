#pragma once

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "services/game_event_asset.h"

namespace cl {

// A scene helper that starts the services chain in a run that did not come through the splash
// (started with --scene, or a test's scene): on start it raises FirebaseInit, once per run,
// however often its scene is entered; a splash claims the run's chain when it is created. The
// chain's handlers subscribe when they are enabled, which is before any start. Once the
// advertisements have started it also shows the banner (loaded hidden) and asks for the
// rewarded advertisement and the medium rectangle (loaded hidden), as the splash and
// RequestRemainingAds do in a run from the start.
class ServicesChainStarter : public Behaviour {
 public:
  AssetRef<FirebaseInit> OnFirebaseAddedEvent;
  static inline ClassValue<bool> raisedThisRun{false};

  static void reflect(TypeBuilder<ServicesChainStarter>& t);
  void onStart() override;

 private:
  Routine requestRemainingAdsOnceStarted();
};

}  // namespace cl
