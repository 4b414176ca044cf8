#pragma once

#include <array>
#include <string_view>

namespace cl {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutSine, OutBack };
inline constexpr std::array<std::string_view, 8> enumNames(Ease) {
  return {"Linear",  "InQuad",   "OutQuad",   "InOutQuad",
          "InCubic", "OutCubic", "InOutSine", "OutBack"};
}

// Maps progress in [0, 1] to eased progress; 0 and 1 map to themselves.
float applyEase(Ease ease, float t);

}  // namespace cl
