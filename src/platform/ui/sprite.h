#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/math.h"

namespace cl {

// Pixels a sprite is cut from: RGBA8, rows from the top down (as image files store them).
// The renderer uploads one texture per SpriteTexture object and may key its cache on the address.
struct SpriteTexture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};

// A picture for images: a rectangle of a texture and its native size in canvas units.
// Loaded by name from assets/textures/NAME.png (the whole file), or from assets/textures/NAME.json:
//   {"texture": "atlas", "rect": [x, y, w, h]}            a piece of atlas.png (pixels, top-left)
//   {"generate": "solid"|"rounded"|"circle", "size": [w, h], "radius": r, "color": [r,g,b,a]}
// Either form may add "border": [left, bottom, right, top] (pixels) for sliced images; a
// generated rounded sprite takes its radius as border unless one is given.
// installUi also registers the generated sprites "White", "Rounded" and "Circle".
class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";

  std::shared_ptr<const SpriteTexture> texture;
  // Rectangle of the texture in pixels, measured from its top-left corner.
  int rectX = 0;
  int rectY = 0;
  int rectWidth = 0;
  int rectHeight = 0;
  Vec2 nativeSize{0.0f};  // canvas units; the pixel size unless set otherwise
  // Edges that a sliced image keeps at their size while the middle stretches: left, bottom,
  // right, top, in pixels of the rectangle.
  Vec4 border{0.0f};

  // Texture coordinates of the rectangle: u0, v0 (top-left) and u1, v1 (bottom-right), with v
  // measured from the top row of the texture.
  Vec4 uvRect() const;

  // Sprites made in code. `color` is baked into the pixels; images tint them further.
  static std::shared_ptr<Sprite> solid(int width, int height, Vec4 color = Vec4(1.0f));
  // A rectangle with round corners of `radius` pixels, anti-aliased edges.
  static std::shared_ptr<Sprite> rounded(int width, int height, float radius,
                                         Vec4 color = Vec4(1.0f));
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<const SpriteTexture> texture, int x,
                                             int y, int width, int height);

  // Decodes a PNG (or any format stb_image reads); none and an error text when it cannot.
  static std::shared_ptr<SpriteTexture> decodeImage(const std::string& bytes,
                                                    const std::string& name, std::string& error);
  // The loader installUi registers for the "sprite" kind.
  static void installLoader(Assets& assets);
};

}  // namespace cl
