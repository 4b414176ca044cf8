#include "platform/render/render_scaler.h"

#include <algorithm>
#include <cmath>

namespace cl {
namespace {

// A median over this share of the budget lowers the scale (none: the frame rate aimed at is a
// floor); one under that share raises it.
constexpr double kTooSlow = 1.0;
constexpr double kRoomToSpare = 0.7;
// A lowered scale aims this far under the budget, so that it does not sit on the edge.
constexpr double kAim = 0.9;

float quantised(float scale) {
  const float steps = std::floor(scale / RenderScaler::kStep + 1e-3f);
  return std::clamp(steps * RenderScaler::kStep, RenderScaler::kMinScale, 1.0f);
}

}  // namespace

void RenderScaler::choose(float scale) {
  restart();
  automatic_ = !(scale > 0.0f);  // NaN counts as no choice
  scale_ = automatic_ ? 1.0f : std::clamp(scale, kMinScale, 1.0f);
}

bool RenderScaler::frameTook(double seconds) {
  if (!automatic_ || !(seconds > 0.0)) return false;
  times_.push_back(seconds);
  const int window = first_ ? kFirstWindow : kWindow;
  if (static_cast<int>(times_.size()) < window) return false;
  std::nth_element(times_.begin(), times_.begin() + window / 2, times_.end());
  const double median = times_[window / 2];
  times_.clear();
  // A short first judgement may have met the scene's first hitches: it sets no ceiling.
  const bool first = first_;
  first_ = false;
  float next = scale_;
  if (median > budget_ * kTooSlow) {
    // The 3D view's cost goes with its pixels, the square of the scale.
    next = quantised(scale_ * static_cast<float>(std::sqrt(budget_ * kAim / median)));
    if (next >= scale_) next = std::max(kMinScale, scale_ - kStep);
    // A scale that was too slow is not tried again until the scene changes: no see-saw.
    if (!first) ceiling_ = std::max(kMinScale, scale_ - kStep);
  } else if (median < budget_ * kRoomToSpare) {
    next = std::min(ceiling_, quantised(scale_ + 2 * kStep));
    next = std::max(next, scale_);
  }
  const bool changed = next != scale_;
  scale_ = next;
  return changed;
}

}  // namespace cl
