#pragma once

#include "platform/render/texture.h"

namespace cl {

// A texture a camera draws into (the map view); its pixels live only on the GPU.
// Declared in assets/textures/<name>.json as {"renderTexture": {"width": W, "height": H}}
// or made in code; the same object answers both the Texture and the RenderTexture kinds.
class RenderTexture : public Texture {
 public:
  static constexpr const char* kAssetKind = "RenderTexture";

  RenderTexture(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    mipmaps = false;
    wrap = TextureWrap::Clamp;
  }
  bool isRenderTarget() const override { return true; }
  // The frame in which a camera last drew into it (0: never).
  std::uint64_t lastDrawnFrame = 0;
};

}  // namespace cl
