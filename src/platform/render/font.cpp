/*
 * Bakes a TrueType font into glyph atlases and lays text out as textured quads. loadBytes checks
 * the font and keeps its bytes; bake() later rasterizes them at one size, either on the worker or
 * on the thread that needs the atlas. atlases_, queued_ and baking_ are shared under mutex_, which
 * is released during a bake. layout(), measure() and lineHeight() get their atlas from atlas(),
 * with a factor that scales its units to the size asked for.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/render/truetype_check.h"

namespace cl {
namespace {

constexpr int kFirst = 32;
constexpr int kCount = 224;  // up to U+00FF

// A stray or cut-off lead byte gives '?' and moves on by one byte; a four-byte sequence becomes
// U+FFFD. The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
std::vector<int> decodeUtf8(const std::string& s) {
  std::vector<int> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int cp = '?', len = 1;
    if (c < 0x80)
      cp = c;
    else if ((c >> 5) == 6 && i + 1 < s.size())
      cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f), len = 2;
    else if ((c >> 4) == 14 && i + 2 < s.size())
      cp = ((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f), len = 3;
    else if ((c >> 3) == 30 && i + 3 < s.size())
      cp = 0xfffd, len = 4;
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Index into Atlas::chars, where slot 0 is the blank. Characters outside the baked range take the
// slot of '?', 63 - 32 = 31.
int glyphIndex(int cp) {
  if (cp >= kFirst && cp < kFirst + kCount) return cp - kFirst;
  return '?' - kFirst;
}

}  // namespace

struct Font::Atlas {
  std::shared_ptr<Texture> texture;
  stbtt_packedchar chars[kCount];
  float ascent = 0, descent = 0, gap = 0;
  int size = 0;
  bool used = true;  // since the last dropUnused()
};

int Font::atlasSize(float pixelSize) {
  // Rounded and held to 4..256: 20.4 uses the atlas of 20, while 50 uses the one of 56 and is
  // drawn at 50/56 of its size.
  const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
  if (px <= 32) return px;  // most text: its own atlas, drawn as baked
  static constexpr int kSteps[] = {36, 40,  44,  48,  56,  64,  72, 80,
                                   96, 112, 128, 160, 192, 224, 256};
  for (int s : kSteps)
    if (px <= s) return s;
  return 256;
}

void Font::prepareInBackground(float pixelSize) {
  if (data_.empty()) return;
  const int size = atlasSize(pixelSize);
  std::lock_guard lock(mutex_);
  // A size that is baked, being baked or already waiting is not queued again.
  if (atlases_.count(size) || baking_.count(size) ||
      std::find(queued_.begin(), queued_.end(), size) != queued_.end())
    return;
  queued_.push_back(size);
  if (working_) return;
  // The worker clears working_ under the mutex as its last act, so this join cannot wait for a
  // thread that still wants the lock. Without it, assigning to a joinable thread would end the
  // program.
  if (worker_.joinable()) worker_.join();  // finished: it found the queue empty
  working_ = true;
  worker_ = std::thread([this] { work(); });
}

void Font::work() {
  std::unique_lock lock(mutex_);
  while (!queued_.empty()) {
    // The newest request is baked first.
    const int size = queued_.back();
    queued_.pop_back();
    // The size goes from queued_ to baking_ under one lock, so other threads find it in one of the
    // two. The bake itself runs unlocked, leaving the other atlases usable meanwhile.
    baking_.insert(size);
    lock.unlock();
    std::unique_ptr<Atlas> a = bake(size);
    lock.lock();
    a->used = true;
    atlases_.emplace(size, std::move(a));
    baking_.erase(size);
    // Wakes threads that wait in atlas(); each checks whether its own size is done.
    baked_.notify_all();
  }
  working_ = false;
}

void Font::dropUnused() {
  std::lock_guard lock(mutex_);
  // An atlas must be used between two calls to survive the second. Layouts made earlier share
  // ownership of the texture, so theirs outlives the atlas entry.
  std::erase_if(atlases_, [](const auto& entry) { return !entry.second->used; });
  for (auto& [size, a] : atlases_) a->used = false;
}

Font::Font() = default;

Font::~Font() {
  {
    std::lock_guard lock(mutex_);
    // With the queue empty the worker stops after the atlas in hand. The join comes after the lock
    // is released, because the worker needs it to store that atlas.
    queued_.clear();
  }
  if (worker_.joinable()) worker_.join();
}

bool Font::load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read font " + file;
    return false;
  }
  return loadBytes(std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()),
                   file, error);
}

bool Font::loadBytes(std::vector<unsigned char> bytes, const std::string& file,
                     std::string& error) {
  // Cleared first, so a failed load leaves the font empty: layout() then gives no glyphs and
  // measure() gives 0.
  data_.clear();
  std::string why;
  // stb_truetype trusts every offset in the file: nothing reaches it unchecked.
  if (!checkTrueType(bytes.data(), bytes.size(), why)) {
    error = file + ": " + why;
    return false;
  }
  stbtt_fontinfo info;
  // A plain font starts at offset 0; a font collection, whose first font starts later, is refused.
  if (stbtt_GetFontOffsetForIndex(bytes.data(), 0) != 0 ||
      !stbtt_InitFont(&info, bytes.data(), 0)) {
    error = file + ": not a TrueType font";
    return false;
  }
  // The rasterizer sizes a glyph's bitmap from its box and trusts the outline to lie inside.
  // A character the font lacks is drawn as glyph 0, so that one is checked as well.
  for (int cp = kFirst - 1; cp < kFirst + kCount; ++cp) {
    // The extra first pass, cp = 31, stands for glyph 0; characters that map to glyph 0 are
    // skipped after that.
    const int glyph = cp < kFirst ? 0 : stbtt_FindGlyphIndex(&info, cp);
    if (glyph == 0 && cp >= kFirst) continue;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetGlyphBox(&info, glyph, &x0, &y0, &x1, &y1)) continue;
    stbtt_vertex* v = nullptr;
    const int n = stbtt_GetGlyphShape(&info, glyph, &v);
    bool inside = true;
    for (int i = 0; i < n && inside; ++i) {
      const bool curve = v[i].type == STBTT_vcurve || v[i].type == STBTT_vcubic;
      // Control points count too: cx, cy for both kinds of curve, and cx1, cy1 for cubic ones
      // only.
      inside = v[i].x >= x0 && v[i].x <= x1 && v[i].y >= y0 && v[i].y <= y1 &&
               (!curve || (v[i].cx >= x0 && v[i].cx <= x1 && v[i].cy >= y0 && v[i].cy <= y1)) &&
               (v[i].type != STBTT_vcubic ||
                (v[i].cx1 >= x0 && v[i].cx1 <= x1 && v[i].cy1 >= y0 && v[i].cy1 <= y1));
    }
    stbtt_FreeShape(&info, v);
    if (!inside) {
      error = file + ": the outline of glyph " + std::to_string(glyph) + " leaves its box";
      return false;
    }
  }
  // Stored only once every check has passed, because bake() parses these bytes without checking
  // again.
  data_ = std::move(bytes);
  return true;
}

Font::Atlas& Font::atlas(float wanted, float& toWanted) {
  const int pixelSize = atlasSize(wanted);
  toWanted = static_cast<float>(std::clamp(static_cast<int>(std::lround(wanted)), 4, 256)) /
             static_cast<float>(pixelSize);
  std::unique_lock lock(mutex_);
  // One the worker is baking is waited for; one it has not started on is baked here.
  baked_.wait(lock, [&] { return !baking_.count(pixelSize); });
  auto it = atlases_.find(pixelSize);
  if (it == atlases_.end()) {
    // Taken off the queue so that the worker does not bake the same size too.
    std::erase(queued_, pixelSize);
    lock.unlock();
    std::unique_ptr<Atlas> a = bake(pixelSize);
    lock.lock();
    // emplace keeps an entry that was added while the lock was released, and `it` then points to
    // that one.
    it = atlases_.emplace(pixelSize, std::move(a)).first;
  }
  it->second->used = true;
  return *it->second;
}

std::unique_ptr<Font::Atlas> Font::bake(int pixelSize) const {
  auto a = std::make_unique<Atlas>();
  a->size = pixelSize;
  stbtt_fontinfo info;
  stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  a->ascent = asc * scale;
  a->descent = desc * scale;
  a->gap = gap * scale;
  // Small sizes get horizontal oversampling, which keeps them sharp when placed at fractions.
  const int over = pixelSize <= 36 ? 2 : 1;
  // Tries 128, 256, 512 and so on until all characters fit, with a fresh buffer each time. At 4096
  // the result is kept even if some did not fit.
  for (int dim = 128;; dim *= 2) {
    std::vector<unsigned char> alpha(static_cast<std::size_t>(dim) * dim, 0);
    stbtt_pack_context pc = {};
    stbtt_PackBegin(&pc, alpha.data(), dim, dim, 0, 1, nullptr);
    stbtt_PackSetOversampling(&pc, over, 1);
    int ok = stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(pixelSize), kFirst,
                                 kCount, a->chars);
    stbtt_PackEnd(&pc);
    if (ok || dim >= 4096) {
      // Coverage only: drawn as white with it as alpha, so text draws like any tinted picture.
      a->texture = Texture::coverage(dim, dim, std::move(alpha));
      a->texture->mipmaps = false;
      a->texture->wrap = TextureWrap::Clamp;
      a->texture->apply();
      break;
    }
  }
  return a;
}

float Font::lineHeight(float pixelSize) {
  if (data_.empty()) return pixelSize;
  float s = 1.0f;
  Atlas& a = atlas(pixelSize, s);
  // Descent is negative below the baseline, so subtracting it adds height: 15, -4 and a gap of 1
  // give 20.
  return (a.ascent - a.descent + a.gap) * s;
}

float Font::measure(const std::string& utf8, float pixelSize) {
  if (data_.empty()) return 0.0f;
  float s = 1.0f;
  Atlas& a = atlas(pixelSize, s);
  float w = 0;
  for (int cp : decodeUtf8(utf8)) w += a.chars[glyphIndex(cp)].xadvance;
  return w * s;
}

Font::Layout Font::layout(const std::string& utf8, const UiRect& rect, const Style& style) {
  Layout out;
  if (data_.empty() || utf8.empty()) return out;
  float s = 1.0f;  // from the atlas's units to the size asked for
  Atlas& a = atlas(style.pixelSize, s);
  out.atlas = a.texture;
  auto advance = [&](int cp) { return a.chars[glyphIndex(cp)].xadvance * s; };

  // Break into lines: at newlines, and with wrap at blanks (inside a word only when the word
  // alone is wider than the rect).
  std::vector<std::vector<int>> lines;
  const float maxW = std::max(rect.width, 1.0f);
  const float spaceW = advance(' ');
  std::vector<int> cps = decodeUtf8(utf8);
  // Starts with one paragraph, so text without a newline has a home. An empty paragraph still
  // yields an empty line, which keeps blank lines.
  std::vector<std::vector<int>> paragraphs(1);
  for (int cp : cps) {
    if (cp == '\n')
      paragraphs.emplace_back();
    else
      paragraphs.back().push_back(cp);
  }
  for (const auto& para : paragraphs) {
    if (!style.wrap) {
      lines.push_back(para);
      continue;
    }
    std::vector<int> line;
    float lineW = 0;
    std::size_t i = 0;
    while (i < para.size()) {
      // When wrapping, blanks only separate words: leading ones vanish and a run of them becomes a
      // single space.
      if (para[i] == ' ') {
        ++i;
        continue;
      }
      std::size_t j = i;
      float ww = 0;
      while (j < para.size() && para[j] != ' ') ww += advance(para[j++]);
      // Half a pixel of slack absorbs rounding. With maxW 100, a line of 60, a blank of 5 and a
      // word of 35 fit; a word of 36 starts a new line.
      if (!line.empty() && lineW + spaceW + ww <= maxW + 0.5f) {
        line.push_back(' ');
        line.insert(line.end(), para.begin() + static_cast<long>(i),
                    para.begin() + static_cast<long>(j));
        lineW += spaceW + ww;
      } else {
        if (!line.empty()) lines.push_back(std::move(line));
        // A moved-from vector has unspecified contents; clear() makes it an empty line again.
        line.clear();
        lineW = 0;
        for (std::size_t k = i; k < j; ++k) {
          float cw = advance(para[k]);
          // Splits only a word too wide for a whole line. The empty check puts at least one
          // character on each line, however narrow the rect.
          if (!line.empty() && lineW + cw > maxW + 0.5f) {
            lines.push_back(std::move(line));
            line.clear();
            lineW = 0;
          }
          line.push_back(para[k]);
          lineW += cw;
        }
      }
      i = j;
    }
    lines.push_back(std::move(line));
  }

  const float ascent = a.ascent * s;
  const float lh = (a.ascent - a.descent + a.gap) * s * style.lineSpacing;
  // Leaves out the gap, as the last line needs none: n lines take textH + lh * (n - 1). With a
  // height of 50, textH 19 and lh 20, floor(31 / 20) + 1 = 2 lines fit.
  const float textH = (a.ascent - a.descent) * s;
  int shown = static_cast<int>(lines.size());
  // Lines that would run out of the bottom of the rect are cut, as a truncating text does.
  // A font whose lines take no height (its metrics say so) shows them all.
  float fit = lh > 0.0f ? std::floor((rect.height - textH) / lh + 1e-3f) + 1.0f : 0.0f;
  if (!std::isfinite(fit) || lh <= 0.0f) fit = static_cast<float>(shown);
  // Each paragraph gave at least one line, so the upper bound is never below 1.
  shown = static_cast<int>(std::clamp(fit, 1.0f, static_cast<float>(shown)));
  const float total = textH + lh * (shown - 1);
  float top = rect.y + rect.height;
  if (style.vertical == 1)
    top -= (rect.height - total) * 0.5f;
  else if (style.vertical == 2)
    top -= rect.height - total;
  out.lines = shown;

  Vec2 lo(1e30f), hi(-1e30f);
  for (int l = 0; l < shown; ++l) {
    const auto& line = lines[static_cast<std::size_t>(l)];
    float w = 0;
    for (int cp : line) w += advance(cp);
    float x = rect.x;
    if (style.horizontal == 1)
      x += (rect.width - w) * 0.5f;
    else if (style.horizontal == 2)
      x += rect.width - w;
    // The line's start and its baseline are rounded to whole pixels, which keeps atlases drawn at
    // their own size sharp.
    x = std::floor(x + 0.5f);
    const float baseline = std::floor(top - ascent - lh * l + 0.5f);
    // The pen advances in atlas units; s is applied only when a quad is turned into screen pixels.
    float penX = 0, penY = 0;
    for (int cp : line) {
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(a.chars, a.texture->width(), a.texture->height(), glyphIndex(cp), &penX,
                          &penY, &q, 0);
      // Skipped only after the call above has moved the pen, or words would run together.
      if (cp == ' ') continue;
      Glyph g;
      // The quad's y grows downward from the baseline, so y1, its lower edge, becomes the minimum
      // in y-up pixels.
      g.min = Vec2(x + q.x0 * s, baseline - q.y1 * s);
      g.max = Vec2(x + q.x1 * s, baseline - q.y0 * s);
      // The atlas rows were written top-down, so v counts from the top here.
      g.uvMin = Vec2(q.s0, q.t1);
      g.uvMax = Vec2(q.s1, q.t0);
      lo = glm::min(lo, g.min);
      hi = glm::max(hi, g.max);
      out.glyphs.push_back(g);
    }
  }
  // Without glyphs lo and hi still hold their starting extremes, so bounds keeps its default.
  if (!out.glyphs.empty()) out.bounds = UiRect::fromMinMax(lo, hi);
  return out;
}

}  // namespace cl
