#pragma once

#include <string_view>

namespace cl {

// Addresses fixed when the game is built (COACHLINE_STORE_PAGE_URL and
// COACHLINE_DEVELOPER_PAGE_URL): this game's store page, which the rating buttons open, and the
// maker's page with its other games. They are opened only when they are https addresses.
std::string_view storePageUrl();
std::string_view developerPageUrl();

}  // namespace cl
