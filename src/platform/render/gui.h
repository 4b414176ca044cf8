#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"
#include "platform/ui/text.h"

namespace cl {

class Engine;

// Immediate-mode drawing for behaviours' onGui: what is asked for during the onGui pass is drawn
// over the scene and the canvases of the same frame, in call order. Rects are screen pixels from
// the top-left corner. Headless runs record the calls without drawing them.
class Gui {
 public:
  enum class Kind { Texture, Rect, Label };
  struct Command {
    Kind kind = Kind::Rect;
    Rect rect;
    std::shared_ptr<Texture> texture;  // keeps it alive until it is drawn
    const Texture* rawTexture = nullptr;
    Vec4 color{1.0f};
    std::string text;
    float fontSize = 14.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
  };

  // The GUI of the engine's renderer; none without a renderer.
  static Gui* of(Engine& engine);

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  void drawTexture(const Rect& rect, Texture& texture, Vec4 tint = Vec4(1.0f));
  void drawRect(const Rect& rect, Vec4 color);
  void label(const Rect& rect, std::string text, float fontSize = 14.0f, Vec4 color = Vec4(1.0f),
             TextAlignment alignment = TextAlignment::UpperLeft);

  // What was asked for in this frame's onGui pass (cleared when the next frame renders).
  const std::vector<Command>& commands() const { return commands_; }

  // Called by the renderer.
  void beginFrame(int screenWidth, int screenHeight);

 private:
  std::vector<Command> commands_;
  int width_ = 0, height_ = 0;
};

}  // namespace cl
