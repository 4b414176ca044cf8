/*
 * Holds an image in memory as bytes, either four per pixel or, for coverage textures, a single
 * alpha byte. Pixel reads and writes convert to and from floats in 0 to 1 and hide which layout is
 * in use.
 */
#include "platform/render/texture.h"

#include <algorithm>

namespace cl {

namespace {
// Adding 0.5 rounds to the nearest byte: 0.5 becomes 128. Values outside 0 to 1 are clamped first.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, Vec4 fill) {
  resize(width, height, fill);
}

std::shared_ptr<Texture> Texture::coverage(int width, int height, std::vector<std::uint8_t> alpha) {
  auto t = std::make_shared<Texture>();
  t->coverage_ = true;
  t->width_ = std::max(width, 0);
  t->height_ = std::max(height, 0);
  // Makes the buffer fit the size exactly: missing bytes become 0 and extra ones are cut.
  alpha.resize(static_cast<std::size_t>(t->width_) * t->height_, 0);
  t->pixels_ = std::move(alpha);
  return t;
}

void Texture::resize(int width, int height, Vec4 fill) {
  // Resizing a coverage texture turns it into a four-channel one.
  coverage_ = false;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    for (int c = 0; c < 4; ++c) pixels_[i + c] = toByte(fill[c]);
  ++version_;
}

Vec4 Texture::getPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0 || pixels_.empty()) return Vec4(0.0f);
  // Reads outside the image take the nearest edge pixel, whereas setPixel() ignores such
  // positions.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
  if (coverage_) return Vec4(1.0f, 1.0f, 1.0f, pixels_[at] / 255.0f);
  const std::uint8_t* p = &pixels_[at * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::setPixel(int x, int y, Vec4 colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
  const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
  if (coverage_) {
    // Only alpha is stored here; the colour reads back as white.
    pixels_[at] = toByte(colour.w);
    return;
  }
  std::uint8_t* p = &pixels_[at * 4];
  for (int c = 0; c < 4; ++c) p[c] = toByte(colour[c]);
}

}  // namespace cl
