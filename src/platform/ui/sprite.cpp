/*
 * Makes sprites from PNG files, from JSON descriptions that cut a rectangle out of a texture, and
 * from shapes computed pixel by pixel. installLoader() registers the entry point with Assets; it
 * takes a PNG of the requested name first and a JSON file otherwise. Both ways read PNG files
 * through loadTexture(), whose cache lets sprites cut from the same file share one decoded
 * texture. Failures return null with the cause in `error`.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/engine/json.h"
#include "platform/engine/json_text.h"
#include "platform/ui/image_decoder.h"

namespace cl {

Vec4 Sprite::uvRect() const {
  // Without a usable texture size the whole 0 to 1 range is returned, which also avoids a division
  // by zero.
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  // A 32 by 32 rect at (64, 0) in a 128 by 64 texture gives (0.5, 0, 0.75, 0.5).
  return {rectX / w, rectY / h, (rectX + rectWidth) / w, (rectY + rectHeight) / h};
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<const SpriteTexture> texture, int x,
                                            int y, int width, int height) {
  auto s = std::make_shared<Sprite>();
  s->rectX = x;
  s->rectY = y;
  s->rectWidth = width;
  s->rectHeight = height;
  s->nativeSize = Vec2(static_cast<float>(width), static_cast<float>(height));
  s->texture = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::rounded(int width, int height, float radius, Vec4 color) {
  // A size of 0 passes the JSON checks, so it is raised to one pixel here, which also keeps the
  // radius limit below positive.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // At most half the shorter side: 100 by 40 with a radius of 50 gets 20, and so fully round ends.
  radius = std::clamp(radius, 0.0f, 0.5f * static_cast<float>(std::min(width, height)));
  auto tex = std::make_shared<SpriteTexture>();
  tex->width = width;
  tex->height = height;
  // Widened to size_t before multiplying, so the byte count is not computed in int.
  tex->pixels.resize(static_cast<std::size_t>(width) * height * 4);
  const Vec2 half(0.5f * width, 0.5f * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Signed distance from the pixel centre to the rounded rectangle's edge.
      Vec2 p = glm::abs(Vec2(x + 0.5f, y + 0.5f) - half) - (half - Vec2(radius));
      // For 64 by 64 with radius 16, the corner pixel has p = (15.5, 15.5), a length of about 21.9
      // and d of about 5.9, well outside. The pixel at (32, 0) has p = (-15.5, 15.5) and d = -0.5,
      // just inside.
      float d = glm::length(glm::max(p, Vec2(0.0f))) + std::min(std::max(p.x, p.y), 0.0f) - radius;
      // A ramp one pixel wide smooths the edge: d = -0.5 is fully covered, 0 is half and 0.5 is
      // not covered.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      std::uint8_t* px = &tex->pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c)
        px[c] = static_cast<std::uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
      // Coverage goes into alpha alone; the colour channels keep their full value even outside the
      // shape, so they are not premultiplied.
      px[3] = static_cast<std::uint8_t>(
          std::lround(std::clamp(color.w, 0.0f, 1.0f) * coverage * 255.0f));
    }
  auto sprite = fromTexture(std::move(tex), 0, 0, width, height);
  // Sliced, the corners keep their roundness at any size.
  const float edge = std::ceil(radius);
  // Rounded up, so that a radius of 10.5 reserves 11 pixels on each side and the whole curve lies
  // within the corners.
  sprite->border = Vec4(edge);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::solid(int width, int height, Vec4 color) {
  // With radius 0 every pixel centre lies at least half a pixel inside the edge, so coverage is 1
  // throughout and the border is zero.
  return rounded(width, height, 0.0f, color);
}

std::shared_ptr<SpriteTexture> Sprite::decodeImage(const std::string& bytes,
                                                   const std::string& name, std::string& error) {
  DecodedImage image;
  std::string reason;
  if (!decodeRgbaImage(bytes, image, reason)) {
    error = "cannot decode image " + name + ": " + reason;
    return nullptr;
  }
  auto tex = std::make_shared<SpriteTexture>();
  tex->name = name;
  tex->width = image.width;
  tex->height = image.height;
  tex->pixels = std::move(image.pixels);
  return tex;
}

namespace {

// Decoded files shared between the sprites cut from them.
struct TextureCache {
  // Guards byName only; reading and decoding run without it.
  std::mutex mutex;
  // These are owning references, so a decoded texture stays in memory as long as the cache does,
  // even when no sprite uses it.
  std::unordered_map<std::string, std::shared_ptr<const SpriteTexture>> byName;
};

std::shared_ptr<const SpriteTexture> loadTexture(Assets& assets, TextureCache& cache,
                                                 const std::string& name, std::string& error) {
  {
    // The lock ends with this block, so a slow decode does not hold up other lookups.
    std::lock_guard lock(cache.mutex);
    auto it = cache.byName.find(name);
    if (it != cache.byName.end()) return it->second;
  }
  std::string file = "textures/" + name + ".png";
  auto bytes = assets.readText(file, &error);
  if (!bytes) return nullptr;
  auto tex = Sprite::decodeImage(*bytes, file, error);
  // Failures are not cached; the next request for the name reads the file again.
  if (!tex) return nullptr;
  std::lock_guard lock(cache.mutex);
  // Two threads may both have decoded the same file. emplace keeps the entry that came first and
  // both get that one, so the texture is still shared.
  return cache.byName.emplace(name, std::move(tex)).first->second;
}

// Generated pictures are made pixel by pixel at load: a few bytes of data must not ask for
// gigabytes.
constexpr int kMaxGeneratedSize = 4096;

// Reads exactly n numbers from 0 to max, dropping fractions (12.9 becomes 12). On failure `out`
// may be partly overwritten, so callers must give up rather than use it.
bool readInts(const Json& j, std::size_t n, int* out, int max = 16384) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    double v = j[i].get<double>();
    // Tested before the cast, because converting a double that int cannot hold is undefined
    // behaviour.
    if (!std::isfinite(v) || v < 0 || v > max) return false;
    out[i] = static_cast<int>(v);
  }
  return true;
}

// "border": [left, bottom, right, top], inside the sprite's rectangle.
bool readBorder(const Json& j, const std::string& file, Sprite& sprite, std::string& error) {
  if (!j.contains("border")) return true;
  int b[4];
  // readInts() has to come first, as b is uninitialised until it succeeds. Opposite borders may
  // meet: a sprite 64 wide accepts 32 and 32, but not 32 and 33.
  if (!readInts(j["border"], 4, b) || b[0] + b[2] > sprite.rectWidth ||
      b[1] + b[3] > sprite.rectHeight) {
    error = file + ": \"border\" must be [left, bottom, right, top] within the sprite";
    return false;
  }
  sprite.border = Vec4(b[0], b[1], b[2], b[3]);
  return true;
}

std::shared_ptr<Sprite> spriteFromJson(Assets& assets, TextureCache& cache, const std::string& file,
                                       const std::string& text, std::string& error) {
  auto doc = parseJsonText(text, file, error);
  if (!doc) return nullptr;
  const Json& j = *doc;
  if (!j.is_object()) {
    error = file + ": not a JSON object";
    return nullptr;
  }
  // "generate" takes precedence: when it is present, "texture", "rect" and "nativeSize" are not
  // looked at.
  if (j.contains("generate")) {
    const Json& g = j["generate"];
    int size[2] = {64, 64};
    if (j.contains("size") && !readInts(j["size"], 2, size, kMaxGeneratedSize)) {
      error = file + ": \"size\" must be [width, height], each at most " +
              std::to_string(kMaxGeneratedSize);
      return nullptr;
    }
    Vec4 color(1.0f);
    if (j.contains("color")) {
      const Json& c = j["color"];
      if (!c.is_array() || c.size() != 4 ||
          !std::all_of(c.begin(), c.end(), [](const Json& v) { return v.is_number(); })) {
        error = file + ": \"color\" must be [r, g, b, a]";
        return nullptr;
      }
      // Values outside 0 to 1 are accepted here and clamped when rounded() writes the pixels.
      for (int i = 0; i < 4; ++i) color[i] = c[static_cast<std::size_t>(i)].get<float>();
    }
    // A missing or non-numeric radius counts as 0 without an error, which gives square corners.
    float radius =
        j.contains("radius") && j["radius"].is_number() ? j["radius"].get<float>() : 0.0f;
    std::shared_ptr<Sprite> made;
    if (g == "solid")
      made = Sprite::solid(size[0], size[1], color);
    else if (g == "rounded")
      made = Sprite::rounded(size[0], size[1], radius, color);
    else if (g == "circle")
      made = Sprite::rounded(size[0], size[1], 0.5f * std::min(size[0], size[1]), color);
    // Still null only when no kind matched, which includes a "generate" that is not a string.
    if (!made) {
      error = file + ": unknown \"generate\" " + describeJson(g) + " (solid, rounded, circle)";
      return nullptr;
    }
    return readBorder(j, file, *made, error) ? made : nullptr;
  }
  if (!j.contains("texture") || !j["texture"].is_string()) {
    error = file + ": needs \"texture\" or \"generate\"";
    return nullptr;
  }
  const std::string& textureName = j["texture"].get_ref<const std::string&>();
  // Checked before loadTexture() builds a file path from the name.
  if (!Assets::isPlainName(textureName)) {
    error = file + ": bad texture name \"" + textureName + "\"";
    return nullptr;
  }
  auto tex = loadTexture(assets, cache, textureName, error);
  if (!tex) return nullptr;
  // Starts as the whole texture, which stands when the file gives no "rect".
  int r[4] = {0, 0, tex->width, tex->height};
  if (j.contains("rect") && !readInts(j["rect"], 4, r)) {
    error = file + ": \"rect\" must be [x, y, width, height]";
    return nullptr;
  }
  // readInts() lets zero sizes through and knows nothing of the texture. In one 128 wide, x = 96
  // with width 32 fits, and width 33 does not.
  if (r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > tex->width || r[1] + r[3] > tex->height) {
    error = file + ": \"rect\" lies outside the " + std::to_string(tex->width) + "x" +
            std::to_string(tex->height) + " texture";
    return nullptr;
  }
  auto sprite = Sprite::fromTexture(std::move(tex), r[0], r[1], r[2], r[3]);
  // Changes only the size the sprite reports; the pixels cut from the texture stay those of
  // "rect".
  if (j.contains("nativeSize")) {
    int n[2];
    if (!readInts(j["nativeSize"], 2, n)) {
      error = file + ": \"nativeSize\" must be [width, height]";
      return nullptr;
    }
    sprite->nativeSize = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
  }
  return readBorder(j, file, *sprite, error) ? sprite : nullptr;
}

}  // namespace

void Sprite::installLoader(Assets& assets) {
  // The loader captures this pointer by value, so the cache lives as long as the loader and serves
  // every sprite it makes.
  auto cache = std::make_shared<TextureCache>();
  assets.addLoader(
      kAssetKind,
      [cache](Assets& a, const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        std::string png = "textures/" + name + ".png";
        // Tried first, so a JSON file of the same name is not read when the PNG exists, even if
        // the PNG fails to decode.
        if (a.findFile("textures", name, ".png")) {
          auto tex = loadTexture(a, *cache, name, error);
          if (!tex) return nullptr;
          return fromTexture(tex, 0, 0, tex->width, tex->height);
        }
        std::string json = "textures/" + name + ".json";
        if (a.findFile("textures", name, ".json")) {
          auto text = a.readText(json, &error);
          if (!text) return nullptr;
          return spriteFromJson(a, *cache, json, *text, error);
        }
        error = "no sprite named \"" + name + "\" (looked for " + png + " and " + json + ")";
        return nullptr;
      });
}

}  // namespace cl
