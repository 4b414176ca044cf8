#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_rect.h"

namespace cl {

// A TrueType font baked (with stb_truetype) into one glyph atlas per pixel size on first use.
// Covers Latin-1; other characters show as '?'.
class Font {
 public:
  struct Glyph {
    Vec2 min, max;      // screen pixels, y up
    Vec2 uvMin, uvMax;  // at min and max
  };
  struct Layout {
    std::vector<Glyph> glyphs;
    std::shared_ptr<Texture> atlas;
    int lines = 0;
    UiRect bounds;  // of the laid-out glyph boxes
  };
  // 0 left/top, 1 centre/middle, 2 right/bottom.
  struct Style {
    float pixelSize = 14.0f;
    int horizontal = 0;
    int vertical = 0;
    bool wrap = true;
    float lineSpacing = 1.0f;
  };

  Font();
  ~Font();
  bool load(const std::string& file, std::string& error);
  // The font in `bytes`, read from `file` (a name for messages). The file is checked before any
  // of it is parsed; a damaged one is refused with the reason.
  bool loadBytes(std::vector<unsigned char> bytes, const std::string& file, std::string& error);

  // Lays `utf8` out in `rect` (screen pixels, y up). Lines that do not fit below the rect are
  // dropped, except the first.
  Layout layout(const std::string& utf8, const UiRect& rect, const Style& style);
  // Width in pixels of one line without wrapping.
  float measure(const std::string& utf8, float pixelSize);
  float lineHeight(float pixelSize);

 private:
  struct Atlas;
  Atlas& atlas(int pixelSize);
  std::vector<unsigned char> data_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace cl
