/*
 * Plain rectangle arithmetic, with no space or unit of its own, as used for layout, clipping and
 * hit tests.
 */
#pragma once

#include "platform/engine/math.h"

namespace cl {

// An axis-aligned rectangle: (x, y) is its lower-left corner, y grows upwards.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // All four edges count as inside.
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool empty() const { return width <= 0.0f || height <= 0.0f; }
  static UiRect fromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  UiRect intersect(const UiRect& o) const {
    Vec2 lo = glm::max(min(), o.min());
    // Raising hi to lo keeps sizes from going negative: x ranges 0 to 10 and 20 to 30 give x = 20
    // with width 0.
    Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return fromMinMax(lo, hi);
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace cl
