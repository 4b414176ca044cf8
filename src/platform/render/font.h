#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_rect.h"

namespace cl {

// A TrueType font baked (with stb_truetype) into glyph atlases: one per pixel size up to 32,
// and above that one per size step (36, 40, 48...), drawn scaled to the size asked for, so that
// a text whose size animates does not bake an atlas per frame. Atlases are baked on first use,
// or ahead on a worker (prepareInBackground; a use before it is done waits for it). Covers
// Latin-1; other characters show as '?'.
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
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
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

  // Has a worker bake the atlas a text of `pixelSize` draws from, unless it is there or on its
  // way.
  void prepareInBackground(float pixelSize);
  // Drops the atlases nothing used (laid out or baked) since the last call.
  void dropUnused();
  std::size_t atlasCount() const { return atlases_.size(); }
  // The pixel size of the atlas a text of `pixelSize` draws from.
  static int atlasSize(float pixelSize);

 private:
  struct Atlas;
  // The atlas for `pixelSize` and the factor from its units to that size.
  Atlas& atlas(float pixelSize, float& toWanted);
  // Reads only the font data: safe on the worker.
  std::unique_ptr<Atlas> bake(int atlasPixelSize) const;
  void work();

  std::vector<unsigned char> data_;
  std::mutex mutex_;  // atlases_, queued_ and baking_, shared with the worker
  std::condition_variable baked_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;  // entries stay put until dropUnused()
  std::vector<int> queued_;                        // sizes the worker is to bake
  std::set<int> baking_;                           // sizes the worker is baking
  std::thread worker_;
  bool working_ = false;
};

}  // namespace cl
