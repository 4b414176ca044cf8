/*
 * Reports a failed check on stderr, then aborts.
 */
#include "platform/engine/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace cl {

void assertFailed(const char* condition, std::string_view message, const char* file, int line) {
  // A string_view need not end in a null, which %s requires.
  const std::string text(message);
  std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, text.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace cl
