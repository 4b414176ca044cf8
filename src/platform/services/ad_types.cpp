/*
 * Builds the log text of errors and responses, and maps failure codes to error values.
 */
#include "platform/services/ad_types.h"

namespace cl {

std::string AdError::text() const {
  return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

// The match is exact and case-sensitive; an unknown or missing code becomes "no fill". The domain
// keeps its default.
AdError AdError::forFailureCode(std::string_view code) {
  if (code == "network") return {kNetworkError, "Network error."};
  if (code == "internal") return {kInternalError, "Internal error."};
  if (code == "invalidRequest") return {kInvalidRequest, "Invalid request."};
  return {kNoFill, "No fill."};
}

std::string ResponseInfo::text() const {
  return "{ResponseId: " + responseId + ", Adapter: " + adapterClassName +
         ", AdUnitId: " + adUnitId + "}";
}

}  // namespace cl
