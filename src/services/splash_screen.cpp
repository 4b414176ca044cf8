/*
 * Runs the opening scene as one timed coroutine: onCreate claims the services chain, onStart
 * writes the settings and starts splash(), which waits for the web view, raises FirebaseInit and
 * steps through the messages until it loads _SceneName. The claim must come before a
 * ServicesChainStarter starts, or the event would be raised twice. After the warm-up the fixed
 * waits add up to about 0.5 + 6 + 6 x 3 = 24.5 seconds.
 */
#include "services/splash_screen.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/wait_notes.h"
#include "platform/store/settings_service.h"
#include "services/ads_controller.h"
#include "services/services_chain_starter.h"
#include "services/webview_warmer.h"
#include "state/saved_keys.h"

namespace cl {

void SplashScreen::reflect(TypeBuilder<SplashScreen>& t) {
  t.field("_SceneName", &SplashScreen::_SceneName)
      .field("_SplashScreen", &SplashScreen::_SplashScreen)
      .field("_Loading", &SplashScreen::_Loading)
      .field("_LoadingText", &SplashScreen::_LoadingText)
      .field("OnFirebaseAddedEvent", &SplashScreen::OnFirebaseAddedEvent);
}

void SplashScreen::onCreate() {
  // This run's chain starts here, at step 2, not with the scene's services helper.
  ServicesChainStarter::raisedThisRun = true;
}

void SplashScreen::onStart() {
  SettingsStore& s = settings(engine());
  write(s, keys::kPolicy, keys::kPolicyWritten);
  // Seeded only when the key is missing, so a saved value survives later starts; the policy above
  // is rewritten on each start.
  if (!s.hasKey(keys::kCurrency.name)) write(s, keys::kCurrency, keys::kCurrencyWritten);
  startRoutine(splash());
}

void SplashScreen::setText(const char* text) {
  if (Text* t = _LoadingText.get()) t->setText(text);
}

Routine SplashScreen::splash() {
  auto show = [](Ref<SceneObject>& o, bool on) {
    if (SceneObject* s = o.get()) s->setActive(on);
  };
  show(_SplashScreen, true);
  show(_Loading, false);
  WebviewWarmer::PreWarming(engine());
  WaitNotes::of(engine()).set(*this, "the splash waits for the web-view warm-up to complete");
  // A failed warm-up also counts as completed, so the splash goes on without a warmed web view.
  co_await waitUntil([] { return WebviewWarmer::IsOpertaionCompleted(); });
  WaitNotes::of(engine()).clear(*this);
  co_await waitSeconds(0.5f);
  if (GameEventAsset* chain = OnFirebaseAddedEvent.get()) chain->InvokeEvent();
  co_await waitSeconds(6.0f);
  show(_SplashScreen, false);
  show(_Loading, true);
  setText("Initialize Game... ");
  co_await waitSeconds(adRequestDealy);
  setText("Loading Shaders... ");
  co_await waitSeconds(adRequestDealy);
  setText("Update Materials... ");
  co_await waitSeconds(adRequestDealy);
  // The controller is looked up again after the waits instead of being held across them, and a
  // missing one just skips the step. This point comes about 0.5 + 6 + 9 = 15.5 seconds after the
  // warm-up.
  if (AdsController* ads = AdsController::Instance(engine())) ads->ShowOpenApp();
  setText("Loading Scene Setting... ");
  co_await waitSeconds(adRequestDealy);
  setText("Update Player Setting... ");
  co_await waitSeconds(adRequestDealy);
  if (AdsController* ads = AdsController::Instance(engine())) ads->ShowBanner();
  setText("Scene Ready... ");
  co_await waitSeconds(adRequestDealy);
  engine().loadSceneAsync(_SceneName);
}

}  // namespace cl
