#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
inline constexpr std::array<std::string_view, 4> enumNames(ConsentStatus) {
  return {"Unknown", "NotRequired", "Required", "Obtained"};
}

// Where the consent server is told the player is, for trying the form out.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int errorCode = 0;
  std::string message;
};

// The consent library: whether this player must be asked before advertisements are requested,
// the consent form, and the answer kept in the data folder (consent.json) so that a consent
// given once holds on later starts. What the consent server says of the player comes from the
// services file ("consent.status"); the form is an overlay ("/Platform/ConsentForm") with
// Accept and Reject, answered by the player or, as "consent.form" says, by itself a moment
// after it shows (or failing to load: "error"). A refusal is not kept: the form comes again.
// Without network the information cannot be updated. Every answer arrives on the frame thread.
class ConsentInformation : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  using Done = std::function<void(std::optional<FormError>)>;

  // `dataDir` empty: the answer is kept in memory for the run only.
  ConsentInformation(Engine& engine, std::filesystem::path dataDir);

  static ConsentInformation& install(Engine& engine, const std::filesystem::path& dataDir);
  // The engine's library; one that keeps nothing when none was installed.
  static ConsentInformation& of(Engine& engine);

  ConsentStatus consentStatus() const;
  // Consent is settled: obtained, or not required.
  bool canRequestAds() const;

  void update(const ConsentRequestParameters& parameters, Done done);
  // Shows the form when consent is required, and answers when it has been answered (at once,
  // without a form, when it is not required).
  void loadAndShowConsentFormIfRequired(Done done);
  // Forgets the kept answer (and the debug geography).
  void reset();

 private:
  void keep(bool obtained);

  Engine& engine_;
  std::filesystem::path file_;  // empty: nothing is written
  bool obtained_ = false;
  DebugGeography geography_ = DebugGeography::Disabled;
  bool formShowing_ = false;
};

}  // namespace cl
