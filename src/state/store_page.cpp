/*
 * Supplies store addresses from build-time macros, each with a default that a build definition
 * replaces, and builds another game's page from a checked identifier.
 */
#include "state/store_page.h"

#ifndef COACHLINE_STORE_PAGE_URL
#define COACHLINE_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=com.coachline.bus"
#endif
#ifndef COACHLINE_DEVELOPER_PAGE_URL
#define COACHLINE_DEVELOPER_PAGE_URL \
  "https://play.google.com/store/apps/developer?id=Coachline+Games"
#endif

#ifndef COACHLINE_STORE_ADDRESS_PREFIX
#define COACHLINE_STORE_ADDRESS_PREFIX "https://play.google.com/store/apps/details?id="
#endif

namespace cl {

std::string_view storePageUrl() {
  return COACHLINE_STORE_PAGE_URL;
}

std::string_view developerPageUrl() {
  return COACHLINE_DEVELOPER_PAGE_URL;
}

std::optional<std::string> storePageFor(std::string_view storeIdentifier) {
  // Empty or over 150 characters gives none, before any character is looked at.
  if (storeIdentifier.empty() || storeIdentifier.size() > 150) return std::nullopt;
  for (char c : storeIdentifier) {
    // Plain ASCII ranges keep the test independent of locale. "com.maker.game" passes, while "a&b"
    // or "a/b" gives none.
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '.';
    if (!plain) return std::nullopt;
  }
  return std::string(COACHLINE_STORE_ADDRESS_PREFIX) + std::string(storeIdentifier);
}

}  // namespace cl
