#pragma once

#include <string_view>

namespace cl {

// The game's store page, from the build setting COACHLINE_STORE_PAGE_URL.
std::string_view storePageUrl();
// An https address with a host and nothing that a system handler could misread.
bool isHttpsAddress(std::string_view address);

}  // namespace cl
