#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cl {

// Addresses fixed when the game is built (COACHLINE_STORE_PAGE_URL and
// COACHLINE_DEVELOPER_PAGE_URL): this game's store page, which the rating buttons open, and the
// maker's page with its other games. They are opened only when they are https addresses.
std::string_view storePageUrl();
std::string_view developerPageUrl();
// The store page of the game with this store identifier ("com.maker.game"): the address
// prefix COACHLINE_STORE_ADDRESS_PREFIX followed by it. None for an identifier that is not
// letters, digits, '_' and '.', so that data cannot change the address beyond the game's name.
std::optional<std::string> storePageFor(std::string_view storeIdentifier);

}  // namespace cl
