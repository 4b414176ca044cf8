#pragma once

#include <cstddef>
#include <string_view>

namespace cl {

// The name of a value of an enum that offers `enumNames(E{})` (its names in value order, as the
// field codecs read them); empty for a value outside them.
template <class E>
constexpr std::string_view enumName(E value) {
  auto names = enumNames(E{});
  auto i = static_cast<std::size_t>(value);
  return i < names.size() ? names[i] : std::string_view();
}

}  // namespace cl
