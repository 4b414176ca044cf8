#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/services/ad_types.h"

namespace cl {

class ServicesEnvironment;

// The simulated ad network the ads library talks to. It reads the services environment at the
// moment it answers ("ads.<unit>": fill, latencyS, error, show, expiryS; "ads.rewarded.watch";
// "ads.init"), so the console changes it while the game runs. A fill below 1 is spread evenly
// over the requests of a kind (0.5 fills every second one), so that runs repeat exactly.
class AdNetwork {
 public:
  explicit AdNetwork(const ServicesEnvironment& env) : env_(env) {}

  struct Answer {
    std::optional<AdError> error;  // none: filled
    ResponseInfo response;
    double latencySeconds = 0.0;
  };
  // The answer to one request; without network it is a network error whatever the fill.
  Answer answer(AdKind kind, const std::string& adUnitId);

  bool initSucceeds() const;
  bool showFails(AdKind kind) const;
  // How long a loaded full-screen advertisement can be shown.
  double expirySeconds(AdKind kind) const;
  // The viewer of a rewarded advertisement watches it to its end (else skips it).
  bool watchesToEnd() const;

 private:
  std::string text(AdKind kind, const char* leaf) const;
  double number(AdKind kind, const char* leaf) const;

  const ServicesEnvironment& env_;
  std::array<double, 5> fillCredit_{};
  int responses_ = 0;
};

}  // namespace cl
