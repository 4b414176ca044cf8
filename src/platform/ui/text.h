#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"

namespace cl {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
inline constexpr std::array<std::string_view, 9> enumNames(TextAlignment) {
  return {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
          "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

// A text drawn in its rect. fontSize is in canvas units (pixels = fontSize * the item's scale);
// `font` names a font file under assets/fonts or the system fonts, empty for the default
// (DejaVu Sans, or DejaVu Sans Bold with `bold`). With wrap, lines break at blanks to fit the
// rect's width; without it they run on. Texts are not raycast targets unless a scene says so.
// A shadow (shadowColor with alpha above 0) is drawn shadowOffset canvas units away under the
// text, an outline (outlineColor) around it outlineWidth units wide, for text over pictures.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  bool bold = false;
  std::string font;
  float lineSpacing = 1.0f;
  Vec4 shadowColor{0.0f};
  Vec2 shadowOffset{2.0f, -2.0f};
  Vec4 outlineColor{0.0f};
  float outlineWidth = 2.0f;

  Text() { raycastTarget = false; }
  static void reflect(TypeBuilder<Text>& t);

  void setText(std::string value) { text = std::move(value); }
};

}  // namespace cl
