/*
 * Shapes linear progress with one closed formula per ease and keeps no state.
 */
#include "platform/packages/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cl {

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // The halves meet at 0.5, where both formulas give 0.5.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    case Ease::OutBack: {
      constexpr float c = 1.70158f;
      float u = t - 1.0f;
      // Overshoots before settling: t = 0.5 gives u = -0.5 and 1 - 0.338 + 0.425 = 1.088.
      return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
    }
  }
  return t;
}

}  // namespace cl
