#pragma once

#include "platform/engine/math.h"

namespace cl {

class Component;

// Follows the one finger that pressed down on a control (its object's rect, or what it draws
// below it, when nothing else of the UI covers that point) until the finger lifts.
class TouchCapture {
 public:
  // Call once a frame; true while a finger holds the control, with its screen position.
  bool update(Component& control, Vec2& position);
  bool held() const { return finger_ != kNone; }
  void release() { finger_ = kNone; }

 private:
  static constexpr int kNone = -1000;
  int finger_ = kNone;
};

}  // namespace cl
