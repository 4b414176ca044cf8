#pragma once

#include <nlohmann/json_fwd.hpp>

namespace cl {

// Scene data, console answers and asset files are JSON. Headers name the type through this
// declaration; the sources that read or build values include the library itself.
using Json = nlohmann::json;

}  // namespace cl
