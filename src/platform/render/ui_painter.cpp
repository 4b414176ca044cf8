/*
 * Turns UI items and Gui commands into textured rects, quads and fans on one batch, which also
 * carries the current clip and texture. Canvas items come from UiSystem and are split by sort
 * order into two passes; both end in drawItem(), which picks text, a bordered sprite, a plain
 * quad, or a linear or radial fill. Shapes are worked out in the item's local rect and then taken
 * to the screen point by point, so rotation survives, while text is laid out in the item's screen
 * bounds. Fonts are loaded on first use and shared by canvases and Gui labels.
 */
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/digest.h"
#include "platform/engine/engine.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/raw_image.h"
#include "platform/render/render_texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace cl {
namespace {

constexpr float kPi = 3.14159265358979f;
// Ends in a slash because file names are appended to it directly.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

Vec2 toScreen(const UiDrawItem& item, Vec2 local) {
  return Vec2(item.localToScreen * Vec4(local, 0.0f, 1.0f));
}

// Texture coordinates of a point of `r` given those of its bottom-left and top-right corners.
// The part of `local` a horizontal or vertical fill of `amount` covers.
UiRect linearFillPart(const UiRect& local, const Image& image, float amount) {
  // For a width of 200 and an amount of 0.25 the part is 50 wide, starting at the left edge or,
  // with origin 1, at 150. Any method but Horizontal is taken as vertical, so callers pass linear
  // fills only.
  UiRect part = local;
  if (image.fillMethod == FillMethod::Horizontal) {
    part.width = local.width * amount;
    if (image.fillOrigin == 1) part.x = local.x + local.width - part.width;
  } else {
    part.height = local.height * amount;
    if (image.fillOrigin == 1) part.y = local.y + local.height - part.height;
  }
  return part;
}

// Linear between the corners, so it also works when v runs downwards: with uv (0, 1, 1, 0) a point
// a quarter of the way up gets v = 0.75. The lower limit on the size avoids dividing by zero for
// an empty rect.
Vec2 uvAt(const UiRect& r, Vec4 uv, Vec2 p) {
  Vec2 t = (p - r.min()) / glm::max(r.size(), Vec2(1e-6f));
  return Vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
}

// The point where a ray from the centre at `angle` leaves the rect.
Vec2 rayToEdge(const UiRect& r, float angle) {
  // The ray leaves through whichever side it reaches first, hence the smaller distance. In a 200
  // by 100 rect, 45 degrees gives about 141 to the side and 71 to the top, so the point is (50,
  // 50) from the centre. A direction parallel to a side gets a huge distance instead of a division
  // by zero.
  Vec2 c = r.center(), h = r.size() * 0.5f;
  Vec2 d(std::cos(angle), std::sin(angle));
  float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

}  // namespace

Font* UiPainter::font(const std::string& name, bool bold, const std::string& who) {
  // `bold` picks between the two default fonts; for a named font it matters only if the default
  // has to step in.
  std::string key = name.empty() ? (bold ? "DejaVuSans-Bold" : "DejaVuSans") : name;
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second ? it->second.get() : font("", bold, who);
  auto f = std::make_unique<Font>();
  std::string error;
  bool ok = false;
  // A font name follows the rule of every asset name: a plain name, looked up in the asset
  // folder's fonts and then in the system's.
  if (!Assets::isPlainName(key)) {
    error = "not a plain font name";
  } else {
    const std::string file = key + (std::filesystem::path(key).extension().empty() ? ".ttf" : "");
    std::vector<std::filesystem::path> candidates;
    // Candidates are tried in this order until one loads, so a font in the asset folder wins over
    // a system font of the same name, and the system one still serves if the first cannot be read.
    if (auto p = engine_.assets().findFile("fonts", file, "")) candidates.push_back(*p);
    std::error_code ec;
    if (std::filesystem::path system = kSystemFontDir + file;
        std::filesystem::is_regular_file(system, ec))
      candidates.push_back(system);
    if (candidates.empty())
      error = "no font file fonts/" + file + " or " + std::string(kSystemFontDir) + file;
    for (const auto& c : candidates) {
      if (f->load(c.string(), error)) {
        ok = true;
        break;
      }
    }
  }
  if (!ok) {
    // insert() reports whether the key is new, so the error is logged once per font and not for
    // each text that uses it.
    if (reported_.insert(key).second)
      engine_.log().error(who + ": font \"" + key + "\" cannot be read" +
                          (error.empty() ? "" : " (" + error + ")") + "; using the default font");
    fonts_[key] = nullptr;
    if (name.empty()) return nullptr;  // not even the default: texts stay blank
    return font("", bold, who);
  }
  // Taken before the move empties `f`. The map owns the font from then on, and the pointer stays
  // valid when the map grows because the font itself does not move.
  Font* out = f.get();
  fonts_[key] = std::move(f);
  return out;
}

void UiPainter::drawCanvases(GpuCache& cache) {
  UiSystem* ui = engine_.subsystem<UiSystem>();
  if (!ui) return;
  ui->forEachDrawable([&](const UiDrawItem& item) {
    if (item.sortOrder < Canvas::kOverlaySortOrder) drawItem(item, cache);
  });
  // Removes the last item's clip, which would otherwise cut whatever the batch draws next.
  batch_.setClip(nullptr);
}

void UiPainter::drawOverlays(GpuCache& cache) {
  UiSystem* ui = engine_.subsystem<UiSystem>();
  if (!ui) return;
  ui->forEachDrawable([&](const UiDrawItem& item) {
    // The exact complement of the test in drawCanvases(), so an item belongs to one pass and not
    // to both; the boundary value itself counts as an overlay.
    if (item.sortOrder >= Canvas::kOverlaySortOrder) drawItem(item, cache);
  });
  batch_.setClip(nullptr);
}

// Condenses what the canvases would draw into one number, 0 without a UiSystem. A new property
// that changes the picture has to be added here too, or a change to it leaves the digest as it
// was.
std::uint64_t UiPainter::canvasesDigest() {
  UiSystem* ui = engine_.subsystem<UiSystem>();
  if (!ui) return 0;
  Digest d;
  ui->forEachDrawable([&d](const UiDrawItem& item) {
    d.add(item.graphic), d.add(item.color), d.add(item.localToScreen), d.add(item.localRect);
    d.add(item.clipped), d.add(item.clip), d.add(item.scale);
    if (const Text* t = item.text) {
      d.add(std::string_view(t->text)), d.add(std::string_view(t->font)), d.add(t->fontSize);
      d.add(t->alignment), d.add(t->wrap), d.add(t->bold), d.add(t->lineSpacing);
      d.add(t->shadowColor), d.add(t->shadowOffset), d.add(t->outlineColor), d.add(t->outlineWidth);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
      d.add(raw->uvRect);
      if (const Texture* tex = raw->texture.get()) {
        // The address alone would miss pixels changed in place; apply() moves the version.
        d.add(tex), d.add(tex->version());
        if (tex->isRenderTarget()) d.add(static_cast<const RenderTexture*>(tex)->lastDrawnFrame);
      }
    } else if (const Image* image = item.image) {
      d.add(image->sprite.get()), d.add(image->imageType), d.add(image->borderScale);
      d.add(image->fillMethod), d.add(image->fillAmount());
      d.add(image->fillOrigin), d.add(image->fillClockwise), d.add(image->preserveAspect);
    }
  });
  return d.value();
}

void UiPainter::prepareTexts() {
  for (auto& [name, f] : fonts_)
    if (f) f->dropUnused();
  // Laid out, hidden objects included, so that each text's Transform carries its drawn scale.
  if (UiSystem* ui = engine_.subsystem<UiSystem>()) ui->forceUpdateCanvases();
  for (const Text* t : engine_.findObjectsOfType<Text>(true)) {
    Font* f = font(t->font, t->bold, t->object().path());
    if (!f) continue;
    const Mat4& m = t->transform().localToWorld();
    // The square root of the area factor: 2 by 2 gives 2, and so does 4 by 1. Rotation does not
    // affect it, and abs() keeps mirrored objects from giving a negative root.
    const float scale = std::sqrt(std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
    f->prepareInBackground(static_cast<float>(t->fontSize) * scale);
  }
}

void UiPainter::drawText(const std::string& text, const UiRect& rect, float pixelSize,
                         int alignment, bool wrap, float lineSpacing, Vec4 colour, Font& f,
                         GpuCache& cache) {
  Font::Style style;
  style.pixelSize = std::max(pixelSize, 1.0f);
  // Alignment counts row by row in threes: 5 gives horizontal 2 and vertical 1.
  style.horizontal = alignment % 3;
  style.vertical = alignment / 3;
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  Font::Layout layout = f.layout(text, rect, style);
  if (!layout.atlas || layout.glyphs.empty()) return;
  batch_.setTexture(cache.texture(*layout.atlas));
  for (const Font::Glyph& g : layout.glyphs)
    batch_.rect(UiRect::fromMinMax(g.min, g.max), Vec4(g.uvMin, g.uvMax), colour);
}

void UiPainter::drawItem(const UiDrawItem& item, GpuCache& cache) {
  // Set or cleared for each item before any early return, so no item inherits the clip of the one
  // before.
  batch_.setClip(item.clipped ? &item.clip : nullptr);
  if (item.clipped && item.clip.empty()) return;
  const Vec4 colour = item.color;
  // Leaving here loses no shadow or outline, as their alpha is multiplied by this one.
  if (colour.w <= 0.0f) return;

  if (item.text) {
    const Text& t = *item.text;
    Font* f = font(t.font, t.bold, item.graphic->object().path());
    if (!f) return;
    // Offsets are in the text's own units and grow with the item's scale, like the font size.
    auto draw = [&](Vec2 offset, Vec4 c) {
      UiRect r = item.screenBounds;
      r.x += offset.x * item.scale;
      r.y += offset.y * item.scale;
      drawText(t.text, r, static_cast<float>(t.fontSize) * item.scale,
               static_cast<int>(t.alignment), t.wrap, t.lineSpacing, c, *f, cache);
    };
    // Shadow, then outline, then the text itself, since later copies cover earlier ones. A shadow
    // alpha of 0.5 on a half-transparent text gives 0.25.
    if (t.shadowColor.w > 0.0f)
      draw(t.shadowOffset, Vec4(Vec3(t.shadowColor), t.shadowColor.w * colour.w));
    if (t.outlineColor.w > 0.0f) {
      const Vec4 c(Vec3(t.outlineColor), t.outlineColor.w * colour.w);
      // The factor is 1/sqrt(2), which puts the four diagonal copies as far out as the straight
      // ones: a width of 2 gives 1.41 on each axis.
      const float w = t.outlineWidth, d = w * 0.7071f;
      for (Vec2 o : {Vec2(w, 0), Vec2(-w, 0), Vec2(0, w), Vec2(0, -w), Vec2(d, d), Vec2(-d, d),
                     Vec2(d, -d), Vec2(-d, -d)})
        draw(o, c);
    }
    draw(Vec2(0.0f), colour);
    return;
  }

  UiRect local = item.localRect;
  // Texture coordinates at the bottom-left and top-right corners of the local rect.
  Vec4 uv(0, 0, 1, 1);
  // Stays in use when there is no picture, which leaves a plain area in the item's colour.
  unsigned tex = cache.whiteTexture();
  if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
    if (raw->texture) tex = cache.texture(*raw->texture);
    // uvRect holds a corner and a size, uv two corners: (0.25, 0, 0.5, 1) becomes (0.25, 0, 0.75,
    // 1).
    uv = Vec4(raw->uvRect.x, raw->uvRect.y, raw->uvRect.x + raw->uvRect.z,
              raw->uvRect.y + raw->uvRect.w);
  } else if (item.image && item.image->sprite && item.image->sprite->texture) {
    const Sprite& s = *item.image->sprite;
    const SpriteTexture& st = *s.texture;
    // The upload reads width * height * 4 bytes, so a shorter pixel buffer must not get there. The
    // cast makes the product size_t, beyond the range of int.
    if (st.width > 0 && st.height > 0 &&
        st.pixels.size() >= static_cast<std::size_t>(st.width) * st.height * 4) {
      tex = cache.rawTexture(&st, s.texture, st.width, st.height, st.pixels.data(), 1, true, false,
                             false);
      Vec4 r = s.uvRect();  // v from the top row, which is also row 0 of the uploaded texture
      // y and w change places because uv starts at the bottom: the upper half of a picture, (0, 0,
      // 1, 0.5), becomes (0, 0.5, 1, 0).
      uv = Vec4(r.x, r.w, r.z, r.y);
    }
    local = item.image->drawnRect(local);
  }
  batch_.setTexture(tex);

  const Image* image = item.image;
  const FillMethod fill = image ? image->fillMethod : FillMethod::None;
  const float amount = image ? image->fillAmount() : 1.0f;
  const bool linear = fill == FillMethod::Horizontal || fill == FillMethod::Vertical;
  if (image && image->imageType == ImageType::Sliced && (fill == FillMethod::None || linear) &&
      image->sprite && image->sprite->border != Vec4(0.0f)) {
    // A linear fill keeps the border in its filled part: a rounded bar stays round at both ends.
    if (linear && amount <= 0.0f) return;
    // The sprite's full uv goes along with the shortened rect, so the middle is squeezed while the
    // borders keep their size.
    const UiRect part = linear ? linearFillPart(local, *image, amount) : local;
    drawSliced(item, *image->sprite, image->borderScale, part, uv, colour);
    return;
  }
  if (fill == FillMethod::None || amount >= 1.0f) {
    // Bottom-left, top-left, top-right, bottom-right; the texture coordinates below must keep the
    // same order.
    Vec2 c[4] = {toScreen(item, local.min()), toScreen(item, {local.x, local.y + local.height}),
                 toScreen(item, local.max()), toScreen(item, {local.x + local.width, local.y})};
    Vec2 t[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    batch_.quad(c, t, colour);
    return;
  }
  // Also keeps the sweep below from being zero, by which the radial fill divides.
  if (amount <= 0.0f) return;

  if (linear) {
    const UiRect part = linearFillPart(local, *image, amount);
    Vec2 lc[4] = {
        part.min(), {part.x, part.y + part.height}, part.max(), {part.x + part.width, part.y}};
    Vec2 c[4], t[4];
    for (int i = 0; i < 4; ++i) {
      c[i] = toScreen(item, lc[i]);
      // Measured against the whole rect, so a half fill shows half of the picture and not all of
      // it squeezed.
      t[i] = uvAt(local, uv, lc[i]);
    }
    batch_.quad(c, t, colour);
    return;
  }

  // Radial: a fan from the centre over the swept angle, with the rect's corners as extra points
  // so that its edges stay straight.
  const float origins[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
  // Origins 0 to 3 are bottom, right, top and left; values outside are clamped, so 7 counts as
  // left.
  const float start = origins[std::clamp(image->fillOrigin, 0, 3)];
  const float sweep = amount * 2.0f * kPi * (image->fillClockwise ? -1.0f : 1.0f);
  std::vector<float> angles = {start};
  const float hw = local.width * 0.5f, hh = local.height * 0.5f;
  const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                 std::atan2(-hh, hw)};
  for (int turn = -1; turn <= 1; ++turn)
    for (float a : cornerAngles) {
      // Corner angles lie within half a turn of zero, but the sweep can run from -2.5 pi to 3 pi,
      // so each corner is also tried one turn back and one turn on.
      float x = a + 2.0f * kPi * turn;
      float rel = (x - start) / sweep;
      if (rel > 0.0f && rel < 1.0f) angles.push_back(x);
    }
  angles.push_back(start + sweep);
  // Dividing by the signed sweep orders clockwise fills too, and the two ends stay in place. Half
  // a clockwise turn from the top of a square has corners at 0.25 and 0.75, giving top, top right,
  // bottom right, bottom.
  std::sort(angles.begin() + 1, angles.end() - 1,
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  std::vector<Vec2> pts, uvs;
  pts.push_back(toScreen(item, local.center()));
  uvs.push_back(uvAt(local, uv, local.center()));
  for (float a : angles) {
    Vec2 p = rayToEdge(local, a);
    pts.push_back(toScreen(item, p));
    uvs.push_back(uvAt(local, uv, p));
  }
  batch_.fan(pts.data(), uvs.data(), static_cast<int>(pts.size()), colour);
}

void UiPainter::drawSliced(const UiDrawItem& item, const Sprite& sprite, float borderScale,
                           const UiRect& local, Vec4 uv, Vec4 colour) {
  // Border widths in local units (the sprite's native size per pixel), shrunk together when the
  // rect is smaller than the two borders, and the same widths in texture coordinates.
  const Vec2 perPixel =
      sprite.nativeSize / glm::max(Vec2(sprite.rectWidth, sprite.rectHeight), Vec2(1.0f));
  Vec4 b = sprite.border * Vec4(perPixel, perPixel) * std::max(borderScale, 0.0f);
  // One factor for all four borders keeps the corners in shape: borders of 20 + 20 in a width of
  // 30 give 0.75, so 15 each.
  const float fit = std::min(
      {1.0f, local.width / std::max(b.x + b.z, 1e-6f), local.height / std::max(b.y + b.w, 1e-6f)});
  b *= fit;
  const Vec2 texel = Vec2(uv.z - uv.x, uv.w - uv.y) /
                     glm::max(Vec2(sprite.rectWidth, sprite.rectHeight), Vec2(1.0f));
  const float xs[4] = {local.x, local.x + b.x, local.x + local.width - b.z, local.x + local.width};
  const float ys[4] = {local.y, local.y + b.y, local.y + local.height - b.w,
                       local.y + local.height};
  // Uses the sprite's own border without the shrinking, so a shrunken corner still shows its whole
  // picture.
  const float us[4] = {uv.x, uv.x + sprite.border.x * texel.x, uv.z - sprite.border.z * texel.x,
                       uv.z};
  const float vs[4] = {uv.y, uv.y + sprite.border.y * texel.y, uv.w - sprite.border.w * texel.y,
                       uv.w};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Skips strips without area, such as a side with no border or a middle squeezed away where
      // the borders meet.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      Vec2 c[4] = {toScreen(item, {xs[col], ys[row]}), toScreen(item, {xs[col], ys[row + 1]}),
                   toScreen(item, {xs[col + 1], ys[row + 1]}),
                   toScreen(item, {xs[col + 1], ys[row]})};
      Vec2 t[4] = {{us[col], vs[row]},
                   {us[col], vs[row + 1]},
                   {us[col + 1], vs[row + 1]},
                   {us[col + 1], vs[row]}};
      batch_.quad(c, t, colour);
    }
}

void UiPainter::drawGui(const Gui& gui, GpuCache& cache) {
  batch_.setClip(nullptr);
  for (const Gui::Command& c : gui.commands()) {
    // Gui rects count from the top-left.
    UiRect r{c.rect.x, static_cast<float>(height_) - c.rect.y - c.rect.height, c.rect.width,
             c.rect.height};
    switch (c.kind) {
      case Gui::Kind::Texture:
        // A command without a texture becomes a plain rect in its colour.
        batch_.setTexture(c.rawTexture ? cache.texture(*c.rawTexture) : cache.whiteTexture());
        batch_.rect(r, Vec4(0, 0, 1, 1), c.color);
        break;
      case Gui::Kind::Rect:
        batch_.setTexture(cache.whiteTexture());
        batch_.rect(r, Vec4(0, 0, 1, 1), c.color);
        break;
      case Gui::Kind::Label:
        // Labels use the default font at the command's size, without a canvas scale, and are left
        // out when there is no font.
        if (Font* f = font("", false, "Gui"))
          drawText(c.text, r, c.fontSize, static_cast<int>(c.alignment), true, 1.0f, c.color, *f,
                   cache);
        break;
    }
  }
}

}  // namespace cl
