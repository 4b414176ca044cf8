#pragma once

#include <string_view>

namespace cl {

// Stops the program on a programmer's mistake (never on bad data, which is logged and survived).
// Active in every build: the checks guard set-up paths, not per-frame work.
[[noreturn]] void assertFailed(const char* condition, std::string_view message, const char* file,
                               int line);

}  // namespace cl

#define CL_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) \
               : ::cl::assertFailed(#condition, (message), __FILE__, __LINE__))
