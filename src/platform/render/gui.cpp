/*
 * Records GUI drawing requests as a list of commands that commands() hands out in call order.
 * beginFrame() empties the list and sets the screen size, so it must run before the frame's
 * requests.
 */
#include "platform/render/gui.h"

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace cl {

Gui* Gui::of(Engine& engine) {
  Renderer* r = engine.subsystem<Renderer>();
  return r ? &r->gui() : nullptr;
}

void Gui::beginFrame(int screenWidth, int screenHeight) {
  commands_.clear();
  width_ = screenWidth;
  height_ = screenHeight;
}

void Gui::drawTexture(const Rect& rect, Texture& texture, Vec4 tint) {
  Command c;
  c.kind = Kind::Texture;
  c.rect = rect;
  // Null when no shared_ptr owns the texture; then rawTexture is the sole link, and the caller
  // must keep the texture alive until it is drawn.
  c.texture = texture.weak_from_this().lock();
  c.rawTexture = &texture;
  c.color = tint;
  commands_.push_back(std::move(c));
}

void Gui::drawRect(const Rect& rect, Vec4 color) {
  Command c;
  c.kind = Kind::Rect;
  c.rect = rect;
  c.color = color;
  commands_.push_back(std::move(c));
}

void Gui::label(const Rect& rect, std::string text, float fontSize, Vec4 color, TextAlignment alignment) {
  Command c;
  c.kind = Kind::Label;
  c.rect = rect;
  c.text = std::move(text);
  c.fontSize = fontSize;
  c.color = color;
  c.alignment = alignment;
  commands_.push_back(std::move(c));
}

}  // namespace cl
