#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/render/font.h"
#include "platform/render/gui.h"
#include "platform/render/sprite_batch.h"

namespace cl {

class Engine;
class GpuCache;
class Sprite;
struct UiDrawItem;

// Draws the canvases' graphics (images with sprites, colours and fills, texts, raw images) and
// the immediate-mode GUI over the 3D view, through one sprite batch: the scene's canvases, then
// the GUI, then the platform's overlays (Canvas::kOverlaySortOrder and above).
class UiPainter {
 public:
  explicit UiPainter(Engine& engine) : engine_(engine) {}
  bool init(std::string& error) { return batch_.init(error); }

  void begin(int screenWidth, int screenHeight) {
    batch_.begin(screenWidth, screenHeight), height_ = screenHeight;
  }
  void drawCanvases(GpuCache& cache);
  // A digest of everything drawCanvases would draw now (it lays the canvases out when stale).
  std::uint64_t canvasesDigest();
  // While a scene loads: drops the font atlases the last scene did not use and has a worker
  // bake those of every text of the new one, hidden ones included, at their drawn size.
  void prepareTexts();
  void drawGui(const Gui& gui, GpuCache& cache);
  void drawOverlays(GpuCache& cache);
  int end() {
    batch_.end();
    return batch_.quadsDrawn();
  }

  // The font for a text's font name and weight; the default font when that one cannot be read.
  Font* font(const std::string& name, bool bold, const std::string& who);

 private:
  void drawItem(const UiDrawItem& item, GpuCache& cache);
  // Nine pieces: the corners at the border's size, the edges and the middle stretched.
  void drawSliced(const UiDrawItem& item, const Sprite& sprite, float borderScale,
                  const UiRect& local, Vec4 uv, Vec4 colour);
  void drawText(const std::string& text, const UiRect& rect, float pixelSize, int alignment,
                bool wrap, float lineSpacing, Vec4 colour, Font& font, GpuCache& cache);

  Engine& engine_;
  SpriteBatch batch_;
  int height_ = 0;
  std::map<std::string, std::unique_ptr<Font>> fonts_;
  std::set<std::string> reported_;
};

}  // namespace cl
