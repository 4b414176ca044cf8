/*
 * Names argument kinds and converts a loosely typed value to the kind an operation wants. The
 * wanted kind picks the branch, which then tries the source types it accepts. On failure the
 * result is false and `out` keeps its old value.
 */
#include "platform/engine/arg.h"

#include <cmath>

namespace cl {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
  }
  // Reached only by a value outside the enum.
  return "none";
}

bool convertArg(const Arg& in, ArgKind want, Arg& out) {
  switch (want) {
    case ArgKind::None:
      // An operation without an argument accepts anything and discards it.
      out = std::monostate{};
      return true;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&in)) {
        out = *b;
        return true;
      }
      if (auto* i = std::get_if<int>(&in)) {
        out = *i != 0;
        return true;
      }
      // Just these four exact spellings count: "True" or "yes" fails.
      if (auto* s = std::get_if<std::string>(&in)) {
        if (*s == "true" || *s == "1") {
          out = true;
          return true;
        }
        if (*s == "false" || *s == "0") {
          out = false;
          return true;
        }
      }
      return false;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&in)) {
        out = *i;
        return true;
      }
      // Only a whole number an int can hold: the cast of anything else is undefined.
      if (auto* f = std::get_if<float>(&in);
          f && std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) {
        // 3.0 becomes 3, while 3.5 fails. NaN fails too, as it never equals itself. The upper
        // bound is exclusive because 2147483648 is one more than a 32-bit int holds.
        out = static_cast<int>(*f);
        return true;
      }
      if (auto* b = std::get_if<bool>(&in)) {
        out = *b ? 1 : 0;
        return true;
      }
      return false;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&in)) {
        out = *f;
        return true;
      }
      if (auto* i = std::get_if<int>(&in)) {
        out = static_cast<float>(*i);
        return true;
      }
      // A bool is refused here although Int takes one, and text is never parsed as a number.
      return false;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&in)) {
        out = *s;
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace cl
