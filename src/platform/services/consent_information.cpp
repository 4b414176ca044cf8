/*
 * Works out whether advertisements may be requested from the services setting, a debug geography
 * and the player's kept answer. consentStatus() combines them afresh at each call, so a change to
 * one of them shows at the next question. update() brings in the geography,
 * loadAndShowConsentFormIfRequired() puts the question to the player, and keep() stores or removes
 * the answer in memory and on disk.
 */
#include "platform/services/consent_information.h"

#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/json.h"
#include "platform/services/atomic_file.h"
#include "platform/services/consent_form_overlay.h"
#include "platform/services/services_environment.h"

namespace cl {

namespace {
constexpr const char* kFile = "consent.json";
constexpr int kNetworkError = 2;
constexpr int kFormUnavailable = 1;
constexpr int kFormBusy = 3;

ConsentStatus statusNamed(const std::string& name) {
  // The names stand in the order of the enumerators, so an index is also the value: "Required" is
  // found at 2 and becomes ConsentStatus::Required. A name not in the list gives Unknown.
  for (std::size_t i = 0; i < enumNames(ConsentStatus{}).size(); ++i)
    if (enumNames(ConsentStatus{})[i] == name) return static_cast<ConsentStatus>(i);
  return ConsentStatus::Unknown;
}
}  // namespace

ConsentInformation::ConsentInformation(Engine& engine, std::filesystem::path dataDir)
    : engine_(engine) {
  if (dataDir.empty()) return;
  file_ = dataDir / kFile;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // no answer kept yet
  std::ostringstream text;
  text << in.rdbuf();
  // Parsing without exceptions turns damaged text into a value that is not an object, which leads
  // to the logged error below instead of a failed start.
  Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_object() && doc.value("status", "") == "Obtained")
    obtained_ = true;
  else if (!(doc.is_object() && doc.contains("status")))
    engine_.log().error("Consent: " + file_.string() +
                        " cannot be read; the player will be asked again");
}

ConsentInformation& ConsentInformation::install(Engine& engine,
                                                const std::filesystem::path& dataDir) {
  if (auto* existing = engine.subsystem<ConsentInformation>()) return *existing;
  return engine.addSubsystem(std::make_unique<ConsentInformation>(engine, dataDir));
}

ConsentInformation& ConsentInformation::of(Engine& engine) {
  return engine.subsystemOrAdd<ConsentInformation>(engine, std::filesystem::path());
}

// The order of the steps matters. A missing setting counts as NotRequired, then the geography may
// override it, and the kept answer comes last. With EEA set, NotRequired becomes Required, and
// Obtained if the player has agreed; with NotEEA the result is NotRequired whatever was kept.
ConsentStatus ConsentInformation::consentStatus() const {
  auto answer = ServicesEnvironment::of(engine_).get("consent.status");
  ConsentStatus server = answer && answer->is_string() ? statusNamed(answer->get<std::string>())
                                                       : ConsentStatus::NotRequired;
  if (geography_ == DebugGeography::NotEEA) server = ConsentStatus::NotRequired;
  if (geography_ == DebugGeography::EEA && server == ConsentStatus::NotRequired)
    server = ConsentStatus::Required;
  if (server == ConsentStatus::NotRequired) return server;
  return obtained_ ? ConsentStatus::Obtained : server;
}

bool ConsentInformation::canRequestAds() const {
  ConsentStatus s = consentStatus();
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void ConsentInformation::update(const ConsentRequestParameters& parameters, Done done) {
  // The network is looked at when the call is made, but the geography changes only when the posted
  // task runs, so consentStatus() may still give the old result right after update().
  const bool reachable = ServicesEnvironment::of(engine_).network();
  engine_.mainThread().post([this, parameters, reachable, done = std::move(done)] {
    if (!reachable) {
      if (done)
        done(FormError{kNetworkError,
                       "Error making request: the consent information could not be updated "
                       "(no network)."});
      return;
    }
    geography_ = parameters.debugSettings.debugGeography;
    if (done) done(std::nullopt);
  });
}

void ConsentInformation::loadAndShowConsentFormIfRequired(Done done) {
  auto answer = [this](Done d, std::optional<FormError> error) {
    engine_.mainThread().post([d = std::move(d), error] {
      if (d) d(error);
    });
  };
  // Unknown also ends here, without a form or an error, so a caller must ask canRequestAds() and
  // not take a missing error for consent.
  if (consentStatus() != ConsentStatus::Required) return answer(std::move(done), std::nullopt);
  if (formShowing_)
    return answer(std::move(done), FormError{kFormBusy, "The consent form is already showing."});
  auto form = ServicesEnvironment::of(engine_).get("consent.form");
  std::string how = form && form->is_string() ? form->get<std::string>() : "ask";
  if (how == "error")
    return answer(std::move(done),
                  FormError{kFormUnavailable, "The consent form could not be loaded."});
  formShowing_ = true;
  // With "ask", or a word not handled here, this stays empty and the form waits for a press.
  std::optional<bool> automatic;
  if (how == "accept") automatic = true;
  if (how == "reject") automatic = false;
  ConsentFormOverlay::of(engine_).present(automatic, [this, done](bool accepted) {
    // Cleared before done runs, so that the callback can ask for the form again without getting
    // the busy error. A refusal also ends with no error.
    formShowing_ = false;
    if (accepted) keep(true);
    if (done) done(std::nullopt);
  });
}

void ConsentInformation::reset() {
  geography_ = DebugGeography::Disabled;
  keep(false);
}

void ConsentInformation::keep(bool obtained) {
  // Memory is updated first, so the answer holds for this run even when the file cannot be
  // written.
  obtained_ = obtained;
  if (file_.empty()) return;
  std::error_code ec;
  if (!obtained) {
    std::filesystem::remove(file_, ec);
    return;
  }
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string error;
  if (!writeFileAtomically(file_, Json{{"status", "Obtained"}}.dump() + "\n", error))
    engine_.log().error("Consent: the answer is not kept for the next start: " + error);
}

}  // namespace cl
