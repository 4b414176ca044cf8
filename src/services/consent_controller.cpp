/*
 * Runs the consent flow as a chain of callbacks: update the consent information, stop if requests
 * are already allowed, otherwise freeze the game and show the form. Both GatherConsent and
 * ShowPrivacyOptionsForm wrap the caller's completion through withErrorPopup, so an outcome
 * reaches the caller first and the log second. The callbacks hold a Ref rather than a plain this,
 * since the controller may be gone when the library answers.
 */
#include "services/consent_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/services/consent_information.h"
#include "services/ads_controller.h"

namespace cl {

void ConsentController::reflect(TypeBuilder<ConsentController>& t) {
  using C = ConsentController;
  // The cast on ShowPrivacyOptionsForm picks the overload without arguments; the bare name would
  // be ambiguous.
  t.method("CanRequestAds", &C::CanRequestAds)
      .method("ShowPrivacyOptionsForm", static_cast<void (C::*)()>(&C::ShowPrivacyOptionsForm))
      .method("ResetConsentInformation", &C::ResetConsentInformation)
      .method("UpdateErrorPopup", &C::UpdateErrorPopup);
}

ConsentController::OnComplete ConsentController::withErrorPopup(OnComplete onComplete) {
  Ref<ConsentController> self(this);
  return [self, onComplete = std::move(onComplete)](std::optional<std::string> error) {
    if (onComplete) onComplete(error);
    // Resolved after the callback, which may itself have destroyed the controller; no error
    // becomes an empty text, which UpdateErrorPopup drops.
    if (ConsentController* c = self.get()) c->UpdateErrorPopup(error.value_or(""));
  };
}

void ConsentController::GatherConsent(OnComplete onComplete) {
  log().plain("Gathering consent.");
  ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.debugSettings.debugGeography = DebugGeography::Disabled;
  request.debugSettings.testDeviceHashedIds = AdsController::TestDeviceIds();
  OnComplete done = withErrorPopup(std::move(onComplete));
  Ref<ConsentController> self(this);
  ConsentInformation::of(engine()).update(request, [self, done](std::optional<FormError> error) {
    // done carries its own Ref, so an error reaches the caller even if the controller is gone.
    if (error) return done(error->message);
    ConsentController* c = self.get();
    if (!c) return;
    ConsentInformation& info = ConsentInformation::of(c->engine());
    // Already settled: the form is skipped and the time scale is left alone.
    if (info.canRequestAds()) return done(std::nullopt);
    c->log().plain("Consent is required: showing the consent form with the game paused.");
    c->engine().setTimeScale(0.0f);
    info.loadAndShowConsentFormIfRequired([done](std::optional<FormError> formError) {
      done(formError ? std::optional<std::string>(formError->message) : std::nullopt);
    });
  });
}

bool ConsentController::CanRequestAds() {
  return ConsentInformation::of(engine()).canRequestAds();
}

void ConsentController::ShowPrivacyOptionsForm(OnComplete onComplete) {
  log().plain("Showing privacy options form.");
  OnComplete done = withErrorPopup(std::move(onComplete));
  ConsentInformation::of(engine()).loadAndShowConsentFormIfRequired(
      [done](std::optional<FormError> error) {
        done(error ? std::optional<std::string>(error->message) : std::nullopt);
      });
}

void ConsentController::ResetConsentInformation() {
  ConsentInformation::of(engine()).reset();
}

void ConsentController::UpdateErrorPopup(std::string message) {
  if (!message.empty()) log().plain(message);
}

}  // namespace cl
