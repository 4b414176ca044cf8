/*
 * Draws a fixed set of pictures from arithmetic alone and registers copies of them with an asset
 * store. paint() samples a colour function at pixel centres; the surfaces with grain get it from
 * fbm(), which stacks octaves of noise(), which in turn blends values of hash(). No clock or
 * random state enters, so the same arguments give the same picture. prototypes() holds the
 * finished set, painted on first use, and addGeneratedTextures() hands out copies of it.
 */
#include "platform/render/generated_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/assets.h"

namespace cl {
namespace {

constexpr float kPi = 3.14159265358979f;

// Works in unsigned arithmetic, where overflow wraps, so negative cells and large seeds are fine.
// The low 16 bits divided by 65535 give 0 to 1, both ends included.
float hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise that wraps every `period` cells, so the textures tile.
float noise(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) {
    // The remainder of a negative number is negative or zero in C++, hence the second step: with
    // period 8, i = -1 gives -1, then 7. Cell 8 becomes cell 0, which closes the seam.
    return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  // The easing curve is flat at 0 and 1, so neighbouring cells meet without a crease.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

float fbm(float u, float v, int base, int seed) {
  float sum = 0, amp = 0.5f;
  for (int o = 0; o < 4; ++o) {
    // Coordinates and wrap share one period, so each octave ends on a whole cell at u = 1. A base
    // of 8 gives 8, 16, 32 and 64 cells.
    int period = base << o;
    sum += amp * noise(u * period, v * period, period, seed + o);
    amp *= 0.5f;
  }
  // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so this brings the sum back to 0 to
  // 1.
  return sum / 0.9375f;
}

template <class F>
std::shared_ptr<Texture> paint(int size, F f) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->setPixel(x, y, f((x + 0.5f) / size, (y + 0.5f) / size));
  t->apply();
  return t;
}

}  // namespace

std::shared_ptr<Texture> makeSolidTexture(Vec4 colour, int size) {
  auto t = std::make_shared<Texture>(size, size, colour);
  t->filter = TextureFilter::Nearest;
  t->mipmaps = false;
  return t;
}

std::shared_ptr<Texture> makeCheckerTexture(int size, int cells, Vec4 a, Vec4 b) {
  auto t = paint(size, [&](float u, float v) {
    // With 8 cells, u = 0.2 is cell 1 and v = 0.05 is cell 0: an odd sum, so colour b. An even
    // count carries the pattern across the tile's edge; with 3, cells 0 and 2 would meet there in
    // the same colour.
    int cu = static_cast<int>(u * cells), cv = static_cast<int>(v * cells);
    return ((cu + cv) % 2 == 0) ? a : b;
  });
  t->filter = TextureFilter::Nearest;
  return t;
}

std::shared_ptr<Texture> makeRoadMarkingsTexture(int size) {
  return paint(size, [](float u, float v) {
    float grain = fbm(u, v, 8, 11);
    Vec4 asphalt(0.19f + 0.08f * grain, 0.19f + 0.08f * grain, 0.21f + 0.08f * grain, 1.0f);
    const Vec4 white(0.93f, 0.93f, 0.9f, 1.0f);
    const Vec4 yellow(0.95f, 0.78f, 0.15f, 1.0f);
    float d = std::abs(u - 0.5f);
    // Two dashes a tile: v from 0 to 0.275 and from 0.5 to 0.775.
    if (d < 0.015f && std::fmod(v * 2.0f, 1.0f) < 0.55f) return yellow;  // dashed centre line
    if (std::abs(u - 0.06f) < 0.012f || std::abs(u - 0.94f) < 0.012f) return white;  // edge lines
    return asphalt;
  });
}

std::shared_ptr<Texture> makeArrowsTexture(int size) {
  return paint(size, [](float u, float v) {
    // A chevron ">" centred in the tile: the distance to its two arms.
    float x = u - 0.45f, y = v - 0.5f;
    float arm = std::abs(std::abs(y) + x * -1.0f + 0.0f);
    bool on = arm < 0.09f && x > -0.3f && x < 0.25f && std::abs(y) < 0.32f;
    return on ? Vec4(1.0f, 0.85f, 0.1f, 1.0f) : Vec4(0.1f, 0.1f, 0.12f, 1.0f);
  });
}

std::shared_ptr<Texture> makeWaterTexture(int size) {
  return paint(size, [](float u, float v) {
    // Whole multiples of u and v fit whole waves into the tile, and the sum stays within 0 to 1.
    float waves = 0.5f + 0.25f * std::sin(2 * kPi * (u * 3 + v * 1)) +
                  0.25f * std::sin(2 * kPi * (v * 4 - u * 2));
    float n = fbm(u, v, 4, 5);
    float k = 0.6f * waves + 0.4f * n;
    Vec4 deep(0.05f, 0.25f, 0.45f, 1.0f), light(0.25f, 0.6f, 0.8f, 1.0f);
    Vec4 c = deep + (light - deep) * k;
    if (k > 0.85f) c = Vec4(0.85f, 0.95f, 1.0f, 1.0f);  // crests
    return c;
  });
}

std::shared_ptr<Texture> makeGrassTexture(int size) {
  return paint(size, [](float u, float v) {
    float n = fbm(u, v, 8, 21);
    return Vec4(0.18f + 0.15f * n, 0.42f + 0.25f * n, 0.12f + 0.08f * n, 1.0f);
  });
}

std::shared_ptr<Texture> makeSnowTexture(int size) {
  return paint(size, [](float u, float v) {
    float n = fbm(u, v, 8, 31);
    return Vec4(0.85f + 0.12f * n, 0.88f + 0.1f * n, 0.95f + 0.05f * n, 1.0f);
  });
}

std::shared_ptr<Texture> makeSignFaceTexture(int size) {
  auto t = paint(size, [](float u, float v) {
    const Vec4 blue(0.1f, 0.3f, 0.75f, 1.0f), white(1.0f);
    if (u < 0.06f || u > 0.94f || v < 0.06f || v > 0.94f) return white;
    float x = u - 0.5f, y = v - 0.5f;
    if (std::abs(y) < 0.07f && x > -0.3f && x < 0.1f) return white;                // shaft
    // Half the head's height shrinks from 0.242 where the shaft ends to 0 at x = 0.32.
    if (x >= 0.1f && x < 0.32f && std::abs(y) < (0.32f - x) * 1.1f) return white;  // head
    return blue;
  });
  t->wrap = TextureWrap::Clamp;
  return t;
}

namespace {
// The pictures are the same for every engine: drawn once per process (the noise is costly) and
// never changed; each engine gets copies of its own, which it may change.
using Prototypes = std::vector<std::pair<const char*, std::shared_ptr<const Texture>>>;
const Prototypes& prototypes() {
  // A local static is built by the first caller while other threads wait for it.
  static const Prototypes list = {
      {"White", makeSolidTexture(Vec4(1.0f))},
      {"Black", makeSolidTexture(Vec4(0.0f, 0.0f, 0.0f, 1.0f))},
      {"Checker", makeCheckerTexture()},
      {"RoadMarkings", makeRoadMarkingsTexture()},
      {"Arrows", makeArrowsTexture()},
      {"Water", makeWaterTexture()},
      {"Grass", makeGrassTexture()},
      {"Snow", makeSnowTexture()},
      {"SignFace", makeSignFaceTexture()},
  };
  return list;
}
}  // namespace

void addGeneratedTextures(Assets& assets) {
  for (const auto& [name, picture] : prototypes())
    assets.add(Texture::kAssetKind, name, std::make_shared<Texture>(*picture));
}

}  // namespace cl
