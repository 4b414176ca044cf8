#pragma once

#include <string_view>

namespace cl {

class Engine;

// Opens the store page of a promoted game by its store identifier; when it cannot (an
// identifier that is no store identifier, an address the system cannot open) the log says why
// and the player is told with a toast.
void openPromotedGame(Engine& engine, std::string_view storeIdentifier, std::string_view who);

}  // namespace cl
