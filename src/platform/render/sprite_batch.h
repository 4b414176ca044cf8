#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/shader_program.h"
#include "platform/ui/ui_rect.h"

namespace cl {

// Collects 2D triangles in screen pixels (origin bottom-left, y up) and draws them in as few
// calls as the texture and clip changes allow. Colours are multiplied with the texture.
class SpriteBatch {
 public:
  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  bool init(std::string& error);
  void begin(int screenWidth, int screenHeight);
  void setTexture(unsigned texture);
  // Draws only inside `clip` (screen pixels) until the next call; none for no clipping.
  void setClip(const UiRect* clip);
  // A quad from its corners bottom-left, top-left, top-right, bottom-right and the texture
  // coordinates at the same corners.
  void quad(const Vec2 corners[4], const Vec2 uvs[4], Vec4 colour);
  void rect(const UiRect& r, Vec4 uv /* u0, v0 at the bottom-left, u1, v1 at the top-right */, Vec4 colour);
  // A convex polygon as a fan from its first point.
  void fan(const Vec2* points, const Vec2* uvs, int count, Vec4 colour);
  void flush();
  void end();
  int quadsDrawn() const { return quads_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  ShaderProgram program_;
  unsigned vao_ = 0, vbo_ = 0;
  unsigned texture_ = 0;
  bool clipped_ = false;
  UiRect clip_;
  int width_ = 1, height_ = 1;
  int quads_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace cl
