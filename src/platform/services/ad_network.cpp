/*
 * Answers ad requests from settings that helpers read afresh under paths such as
 * "ads.rewarded.fill". A missing or wrongly typed setting reads as 0.0 or an empty string, so an
 * unset fill earns nothing. Just the credit per kind and the response counter carry over between
 * requests.
 */
#include "platform/services/ad_network.h"

#include "platform/engine/enum_names.h"
#include "platform/services/services_environment.h"

namespace cl {

namespace {
std::string path(AdKind kind, const char* leaf) {
  return "ads." + std::string(enumName(kind)) + "." + leaf;
}
}  // namespace

std::string AdNetwork::text(AdKind kind, const char* leaf) const {
  auto value = env_.get(path(kind, leaf));
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

double AdNetwork::number(AdKind kind, const char* leaf) const {
  auto value = env_.get(path(kind, leaf));
  return value && value->is_number() ? value->get<double>() : 0.0;
}

AdNetwork::Answer AdNetwork::answer(AdKind kind, const std::string& adUnitId) {
  Answer out;
  out.latencySeconds = number(kind, "latencyS");
  out.response.responseId =
      "sim-" + std::string(enumName(kind)) + "-" + std::to_string(++responses_);
  out.response.adapterClassName = "com.coachline.ads.SimulatedNetworkAdapter";
  out.response.adUnitId = adUnitId;
  // Returning here leaves the credit untouched, so requests made offline do not shift the fill
  // rhythm.
  if (!env_.network()) {
    out.error = AdError::forFailureCode("network");
    return out;
  }
  // Each request earns `fill` of an advertisement; a whole one is handed out.
  double& credit = fillCredit_[static_cast<std::size_t>(kind)];
  credit += number(kind, "fill");
  // Fill 0.4 gives credits 0.4, 0.8, 1.2: the third request is filled and 0.2 carries over. The
  // tolerance absorbs rounding, as ten additions of 0.1 end just short of 1.0.
  if (credit >= 1.0 - 1e-9) {
    credit -= 1.0;
    return out;
  }
  out.error = AdError::forFailureCode(text(kind, "error"));
  return out;
}

bool AdNetwork::initSucceeds() const {
  // Unset means success; a set value must equal "ok".
  auto value = env_.get("ads.init");
  return !value || *value == "ok";
}

bool AdNetwork::showFails(AdKind kind) const {
  return text(kind, "show") == "fail";
}

double AdNetwork::expirySeconds(AdKind kind) const {
  return number(kind, "expiryS");
}

bool AdNetwork::watchesToEnd() const {
  return text(AdKind::Rewarded, "watch") != "skip";
}

}  // namespace cl
