/*
 * Supplies the store address, which a build definition can replace, and checks the form of an
 * address by its scheme, characters and host.
 */
#include "play/store_page.h"

#ifndef COACHLINE_STORE_PAGE_URL
#define COACHLINE_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=com.coachline.bus"
#endif

namespace cl {

std::string_view storePageUrl() {
  return COACHLINE_STORE_PAGE_URL;
}

bool isHttpsAddress(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() <= scheme.size() || address.substr(0, scheme.size()) != scheme) return false;
  for (char c : address) {
    // Unsigned, so bytes from 0x80 up do not turn negative and fall under the control character
    // test.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  }
  std::string_view rest = address.substr(scheme.size());
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.find('@') != std::string_view::npos) return false;
  return host.front() != '.' && host.front() != ':';
}

}  // namespace cl
