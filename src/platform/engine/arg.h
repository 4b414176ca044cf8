#pragma once

#include <string>
#include <variant>

namespace cl {

// The one argument an operation bound in data may take.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* argKindName(ArgKind kind);
// Converts a data or console value to what an operation takes; false when it cannot.
bool convertArg(const Arg& in, ArgKind want, Arg& out);

}  // namespace cl
