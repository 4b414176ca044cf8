#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/math.h"

namespace cl {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };
inline constexpr std::string_view kTextureFilterNames[] = {"Nearest", "Linear"};
inline constexpr std::string_view kTextureWrapNames[] = {"Repeat", "Clamp"};
inline const auto& enumNames(TextureFilter) {
  return kTextureFilterNames;
}
inline const auto& enumNames(TextureWrap) {
  return kTextureWrapNames;
}

// An RGBA8 picture kept on the CPU; the renderer uploads it again whenever version() moves.
// Rows run bottom to top (row 0 is v = 0), as texture coordinates do. A coverage picture (glyph
// atlases) keeps one byte per pixel and is drawn as white with that alpha.
class Texture : public Asset, public std::enable_shared_from_this<Texture> {
 public:
  static constexpr const char* kAssetKind = "Texture";

  Texture() = default;
  Texture(int width, int height, Vec4 fill = Vec4(1.0f));
  ~Texture() override = default;
  // A coverage picture: `alpha` holds width * height bytes.
  static std::shared_ptr<Texture> coverage(int width, int height, std::vector<std::uint8_t> alpha);
  bool isCoverage() const { return coverage_; }
  int bytesPerPixel() const { return coverage_ ? 1 : 4; }

  int width() const { return width_; }
  int height() const { return height_; }
  virtual bool isRenderTarget() const { return false; }

  void resize(int width, int height, Vec4 fill = Vec4(1.0f));
  Vec4 getPixel(int x, int y) const;         // clamped to the picture
  void setPixel(int x, int y, Vec4 colour);  // ignored outside the picture
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  // Call after changing pixels so that the next frame shows them.
  void apply() { ++version_; }
  std::uint64_t version() const { return version_; }

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = true;

 protected:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  bool coverage_ = false;
};

}  // namespace cl
