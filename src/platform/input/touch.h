#pragma once

#include "platform/engine/math.h"

namespace cl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen (or the mouse, finger id 0), as seen in this frame.
// Positions are screen pixels with the origin at the bottom-left corner, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // moved since the previous frame
  Vec2 startPosition{0.0f};
};

const char* touchPhaseName(TouchPhase phase);

}  // namespace cl
