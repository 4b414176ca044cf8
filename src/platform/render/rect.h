#pragma once

namespace cl {

// A screen rectangle for the immediate-mode GUI: pixels, origin at the top-left corner of the
// screen, y growing downwards (as the usual immediate-mode GUIs measure).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace cl
