/*
 * Parses and prints numbers through std::from_chars and std::to_chars, with one template behind
 * the three parse overloads.
 */
#include "platform/engine/number_text.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace cl {

namespace {
template <class T>
bool parseWhole(std::string_view text, T& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);  // from_chars refuses '+'
  if (text.empty()) return false;
  T value{};
  // from_chars stops at the first character it cannot use: "12px" yields 12 with end before "px",
  // and the check below refuses it, leaving out unchanged.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return false;
  out = value;
  return true;
}
}  // namespace

bool parseNumber(std::string_view text, int& out) {
  return parseWhole(text, out);
}
bool parseNumber(std::string_view text, float& out) {
  return parseWhole(text, out);
}
bool parseNumber(std::string_view text, double& out) {
  return parseWhole(text, out);
}

std::string formatNumber(double value) {
  char buf[64];
  // to_chars writes no terminating null, so the string is built from the range up to ptr.
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

std::string floatText(float value) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

}  // namespace cl
