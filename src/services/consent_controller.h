#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Gathers the player's consent through the consent library before any advertisement is
// requested: updates the consent information and, when consent is required, shows the form
// with the game paused behind it. Every completion hears an error text, or none.
class ConsentController : public Behaviour {
 public:
  using OnComplete = std::function<void(std::optional<std::string> error)>;

  static void reflect(TypeBuilder<ConsentController>& t);

  void GatherConsent(OnComplete onComplete);
  // Consent is settled (obtained, or not required).
  bool CanRequestAds();
  void ShowPrivacyOptionsForm(OnComplete onComplete);
  void ShowPrivacyOptionsForm() { ShowPrivacyOptionsForm(nullptr); }  // for a button
  void ResetConsentInformation();
  // Logs a non-empty message as a plain line.
  void UpdateErrorPopup(std::string message);

 private:
  // `onComplete`, then UpdateErrorPopup, with the same message.
  OnComplete withErrorPopup(OnComplete onComplete);
};

}  // namespace cl
