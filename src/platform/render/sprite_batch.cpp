/*
 * Queues coloured, textured triangles on the CPU and sends them to OpenGL in one draw per run of
 * equal texture and clip. After init() has succeeded, a frame goes begin(), then any mix of state
 * changes and shapes, then end(). Changing the texture or clip first flushes what is queued, so
 * shapes are drawn in the order they were added.
 */
#include "platform/render/sprite_batch.h"

#include <epoxy/gl.h>

#include <cmath>

namespace cl {
namespace {

// Maps pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace

// Needs the GL context to be current if init() created the objects.
SpriteBatch::~SpriteBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SpriteBatch::init(std::string& error) {
  // Failing here leaves both handles at 0, so the destructor has nothing to delete.
  if (!program_.build(kSpriteVertex, kSpriteFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The attribute pointers capture the buffer bound at this moment, so the vbo must be bound
  // first. Offsets 0, 8 and 16 follow the order of floats in Vertex: two for position, two for uv,
  // four for colour.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(16));
  glBindVertexArray(0);
  return true;
}

void SpriteBatch::begin(int screenWidth, int screenHeight) {
  // At least 1, because the vertex shader divides by the screen size.
  width_ = std::max(screenWidth, 1);
  height_ = std::max(screenHeight, 1);
  quads_ = 0;
  vertices_.clear();
  texture_ = 0;
  clipped_ = false;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  program_.set("uScreen", Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  program_.set("uTex", 0);
}

void SpriteBatch::setTexture(unsigned texture) {
  if (texture == texture_) return;
  flush();
  texture_ = texture;
}

void SpriteBatch::setClip(const UiRect* clip) {
  if (!clip && !clipped_) return;
  // clip_ keeps its old value after clipping is turned off, so it is compared only while clipped_
  // is set.
  if (clip && clipped_ && *clip == clip_) return;
  flush();
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void SpriteBatch::quad(const Vec2 c[4], const Vec2 uv[4], Vec4 colour) {
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order)
    vertices_.push_back({c[i].x, c[i].y, uv[i].x, uv[i].y, colour.x, colour.y, colour.z, colour.w});
  ++quads_;
}

void SpriteBatch::rect(const UiRect& r, Vec4 uv, Vec4 colour) {
  const Vec2 c[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  const Vec2 t[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  quad(c, t, colour);
}

// Five points give triangles (0,1,2), (0,2,3) and (0,3,4), counted as one quad. Fewer than three
// points add nothing.
void SpriteBatch::fan(const Vec2* p, const Vec2* uv, int count, Vec4 colour) {
  for (int i = 1; i + 1 < count; ++i)
    for (int k : {0, i, i + 1})
      vertices_.push_back(
          {p[k].x, p[k].y, uv[k].x, uv[k].y, colour.x, colour.y, colour.z, colour.w});
  if (count >= 3) ++quads_;
}

void SpriteBatch::flush() {
  if (vertices_.empty()) return;
  if (clipped_) {
    glEnable(GL_SCISSOR_TEST);
    // Edges are rounded outwards so that partly covered pixels stay in: x = 10.4 with width 5.2
    // becomes 10 to 16. Negative sizes become 0, since glScissor rejects them.
    int x0 = static_cast<int>(std::floor(clip_.x)), y0 = static_cast<int>(std::floor(clip_.y));
    int x1 = static_cast<int>(std::ceil(clip_.x + clip_.width)),
        y1 = static_cast<int>(std::ceil(clip_.y + clip_.height));
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  program_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  vertices_.clear();
}

void SpriteBatch::end() {
  // The last run is still queued and needs the blend and scissor state, so it is drawn before they
  // are turned off.
  flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace cl
