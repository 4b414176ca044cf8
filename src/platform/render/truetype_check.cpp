/*
 * Walks a font in four stages and stops at the first failure: the directory, the tables, the
 * character map and the outlines. Each stage proves ranges that later ones rely on, which is why
 * many reads dereference their optional without a test. The directory fills the table map,
 * tables() fixes the glyph count and locations, characterMap() collects the glyphs text can ask
 * for, and glyphs() walks those outlines, going down into composite parts. The reason for a
 * failure is kept in a shared string, while the methods themselves return false or an empty
 * optional.
 */
#include "platform/render/truetype_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cl {
namespace {

// The characters the text drawing bakes (see font.cpp).
constexpr int kFirstCodepoint = 32;
// Both ends count, so 224 characters are looked up.
constexpr int kLastCodepoint = 255;
// Composite glyphs are built by stb_truetype recursively, each level copying its parts.
constexpr int kMaxCompositeDepth = 8;
// Limits the sum over parts, each counted as often as it is used. Ten parts per level over eight
// levels would mean 10^8 copies for stb_truetype, yet cost little here, where outlines are cached.
constexpr std::size_t kMaxGlyphVertices = 200000;

// Reads big-endian numbers, each read checked against the file's end.
class Bytes {
 public:
  // Keeps the pointer without copying, so the font data must outlive this object.
  Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t size() const { return size_; }
  // Subtracts instead of adding, so that a huge offset cannot wrap around. With size 100, 4 bytes
  // at 96 pass and 4 at 97 fail, as 3 are left; zero bytes at 100 pass, which lets an empty table
  // sit at the very end.
  bool has(std::uint64_t at, std::uint64_t count) const {
    return at <= size_ && count <= size_ - at;
  }
  std::optional<std::uint32_t> u8(std::uint64_t at) const {
    if (!has(at, 1)) return std::nullopt;
    return data_[at];
  }
  std::optional<std::uint32_t> u16(std::uint64_t at) const {
    if (!has(at, 2)) return std::nullopt;
    return (std::uint32_t{data_[at]} << 8) | data_[at + 1];
  }
  // The narrowing cast brings back the sign: 0xFFFE becomes -2 instead of 65534.
  std::optional<std::int32_t> s16(std::uint64_t at) const {
    auto v = u16(at);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
  }
  std::optional<std::uint32_t> u32(std::uint64_t at) const {
    if (!has(at, 4)) return std::nullopt;
    return (std::uint32_t{data_[at]} << 24) | (std::uint32_t{data_[at + 1]} << 16) |
           (std::uint32_t{data_[at + 2]} << 8) | data_[at + 3];
  }
  const unsigned char* at(std::uint64_t offset) const { return data_ + offset; }

 private:
  const unsigned char* data_;
  std::size_t size_;
};

struct Table {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// What a glyph's outline amounts to once stb_truetype has built it.
struct Outline {
  // One bound for both axes lets composite() limit the result of scaling and moving a part without
  // keeping its points.
  int extent = 0;            // the largest |x| or |y| of its points
  std::size_t vertices = 0;  // an upper bound of the vertices built
};

// Good for one run over one file: the stages add to the fields and nothing resets them.
class Checker {
 public:
  Checker(const unsigned char* data, std::size_t size) : bytes_(data, size) {}

  bool run(std::string& why) {
    if (!directory() || !tables() || !characterMap() || !glyphs()) {
      why = why_;
      return false;
    }
    return true;
  }

 private:
  bool fail(std::string why) {
    why_ = std::move(why);
    return false;
  }

  // The table directory: tags, offsets and lengths, every table inside the file. stb_truetype
  // takes the first entry of a tag.
  bool directory() {
    if (bytes_.size() < 12) return fail("not a TrueType font: the file is too short");
    const unsigned char* magic = bytes_.at(0);
    // Compares four bytes explicitly, because the first tag contains zeros, where a string
    // comparison would end early.
    if (std::memcmp(magic, "\0\1\0\0", 4) != 0 && std::memcmp(magic, "true", 4) != 0)
      return fail(std::memcmp(magic, "OTTO", 4) == 0
                      ? "not a TrueType font: CFF outlines are not drawn"
                  : std::memcmp(magic, "ttcf", 4) == 0 ? "not a TrueType font: a font collection"
                                                       : "not a TrueType font");
    const std::uint32_t count = *bytes_.u16(4);
    if (!bytes_.has(12, std::uint64_t{count} * 16))
      return fail("the table directory runs past the end of the file");
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t entry = 12 + std::uint64_t{i} * 16;
      std::string tag(reinterpret_cast<const char*>(bytes_.at(entry)), 4);
      Table t{*bytes_.u32(entry + 8), *bytes_.u32(entry + 12)};
      // Comes before the range check, so a repeated tag is ignored even when its range is bad,
      // while a first entry must fit even if no later stage reads that table.
      if (tables_.count(tag)) continue;
      if (!bytes_.has(t.offset, t.length)) return fail("table '" + tag + "' lies outside the file");
      tables_.emplace(std::move(tag), t);
    }
    return true;
  }

  // `minLength` covers the fixed fields read later without a check. Tables asked for with 0 need
  // only exist at this point; their length is compared once the counts and offsets are known.
  std::optional<Table> table(const char* tag, std::uint32_t minLength) {
    auto it = tables_.find(tag);
    if (it == tables_.end()) {
      fail(std::string("no '") + tag + "' table");
      return std::nullopt;
    }
    if (it->second.length < minLength) {
      fail(std::string("table '") + tag + "' is too short");
      return std::nullopt;
    }
    return it->second;
  }

  // The fixed tables, loca against glyf, and hmtx for every glyph.
  bool tables() {
    if (tables_.count("CFF ") && !tables_.count("glyf")) return fail("CFF outlines are not drawn");
    auto head = table("head", 54);
    auto hhea = table("hhea", 36);
    auto maxp = table("maxp", 6);
    auto hmtx = table("hmtx", 0);
    auto loca = table("loca", 0);
    auto glyf = table("glyf", 0);
    auto cmap = table("cmap", 4);
    // The lookups have all run by now, so with several tables missing the reason names the last
    // one.
    if (!head || !hhea || !maxp || !hmtx || !loca || !glyf || !cmap) return false;
    cmap_ = *cmap;
    glyf_ = *glyf;
    loca_ = *loca;
    const std::uint32_t locFormat = *bytes_.u16(head->offset + 50);
    if (locFormat > 1) return fail("unknown glyph location format " + std::to_string(locFormat));
    longOffsets_ = locFormat == 1;
    numGlyphs_ = *bytes_.u16(maxp->offset + 4);
    if (numGlyphs_ == 0) return fail("the font has no glyphs");
    const std::int32_t ascent = *bytes_.s16(hhea->offset + 4),
                       descent = *bytes_.s16(hhea->offset + 6);
    // The pixel scale divides by the line's height.
    if (ascent <= descent) return fail("the font's ascent is not above its descent");
    const std::uint64_t longMetrics = *bytes_.u16(hhea->offset + 34);
    if (longMetrics == 0) return fail("no horizontal metrics");
    // A full metric takes 4 bytes and each remaining glyph 2: 10 glyphs with 3 full metrics need
    // 12 + 14 = 26 bytes. The comparison keeps the unsigned subtraction from wrapping when there
    // are more metrics than glyphs.
    const std::uint64_t metricsBytes =
        4 * longMetrics + 2 * (numGlyphs_ > longMetrics ? numGlyphs_ - longMetrics : 0);
    if (hmtx->length < metricsBytes) return fail("table 'hmtx' is too short for the glyphs");
    const std::uint64_t entry = longOffsets_ ? 4 : 2;
    // One entry more than there are glyphs, because a glyph ends where the next begins: 100 glyphs
    // in the short format need 202 bytes.
    if (loca->length < (numGlyphs_ + 1) * entry)
      return fail("table 'loca' is too short for the glyphs");
    std::uint64_t previous = 0;
    // Offsets that never fall and stay within 'glyf' let outline() subtract begin from end without
    // wrapping. Equal neighbours are allowed and mean an empty glyph.
    for (std::uint32_t g = 0; g <= numGlyphs_; ++g) {
      std::uint64_t at = glyphOffset(g);
      if (at < previous || at > glyf->length)
        return fail("glyph " + std::to_string(g) + " lies outside 'glyf'");
      previous = at;
    }
    return true;
  }

  // Relative to the start of 'glyf'. The short format stores half the offset, so 336 in the file
  // means byte 672. `glyph` may equal the glyph count, which gives the end of the last one.
  std::uint64_t glyphOffset(std::uint32_t glyph) const {
    if (longOffsets_) return *bytes_.u32(loca_.offset + std::uint64_t{glyph} * 4);
    return std::uint64_t{*bytes_.u16(loca_.offset + std::uint64_t{glyph} * 2)} * 2;
  }

  // The encoding subtable stb_truetype uses (the last Unicode one), and the glyph of every
  // character drawn, found the way stb_truetype finds it with each read checked.
  bool characterMap() {
    const std::uint32_t count = *bytes_.u16(cmap_.offset + 2);
    if (cmap_.length < 4 + std::uint64_t{count} * 8)
      return fail("table 'cmap' is too short for its encodings");
    std::optional<std::uint64_t> subtable;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t record = cmap_.offset + 4 + std::uint64_t{i} * 8;
      const std::uint32_t platform = *bytes_.u16(record), encoding = *bytes_.u16(record + 2);
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
        subtable = std::uint64_t{cmap_.offset} + *bytes_.u32(record + 4);
    }
    if (!subtable) return fail("no Unicode character map");
    if (!bytes_.has(*subtable, 2)) return fail("the character map lies outside the file");
    map_ = *subtable;
    const std::uint32_t format = *bytes_.u16(map_);
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
      return fail("character map format " + std::to_string(format) + " is not read");
    used_.push_back(0);  // drawn for characters the font lacks
    for (int cp = kFirstCodepoint; cp <= kLastCodepoint; ++cp) {
      auto glyph = glyphOf(format, static_cast<std::uint32_t>(cp));
      if (!glyph) return fail("the character map runs past the end of the file");
      // Keeps outline() within 'loca', where it looks up this glyph's offset and the next one's
      // without a check.
      if (*glyph >= numGlyphs_)
        return fail("the character map names glyph " + std::to_string(*glyph) +
                    ", which does not exist");
      used_.push_back(*glyph);
    }
    return true;
  }

  // An empty optional means a read beyond the file, which rejects the font; 0 means the character
  // has no glyph, which is allowed.
  std::optional<std::uint32_t> glyphOf(std::uint32_t format, std::uint32_t cp) const {
    const std::uint64_t m = map_;
    if (format == 0) {
      auto bytes = bytes_.u16(m + 2);
      if (!bytes) return std::nullopt;
      // Signed, because a stored length below 6 would otherwise wrap to a huge count. A length of
      // 262 leaves 256 one-byte entries after the 6-byte header.
      if (static_cast<std::int64_t>(cp) < static_cast<std::int64_t>(*bytes) - 6)
        return bytes_.u8(m + 6 + cp);
      return 0;
    }
    if (format == 6) {
      auto first = bytes_.u16(m + 6), count = bytes_.u16(m + 8);
      if (!first || !count) return std::nullopt;
      if (cp >= *first && cp < *first + *count)
        return bytes_.u16(m + 10 + std::uint64_t{cp - *first} * 2);
      return 0;
    }
    if (format == 4) {
      auto segWords = bytes_.u16(m + 6), range = bytes_.u16(m + 8), selector = bytes_.u16(m + 10),
           shift = bytes_.u16(m + 12);
      if (!segWords || !range || !selector || !shift) return std::nullopt;
      // The same arithmetic as stb_truetype, so that the same entries are read.
      const std::uint32_t segcount = *segWords >> 1;
      // A binary search over the segments' end codes, with steps taken from the file. For ends
      // 100, 200, 300 and 65535, a stored range of 8, selector 2 and shift 0 give steps of 2 and
      // 1: character 150 is not above 200 but is above 100, so it ends at segment 1.
      std::uint32_t searchRange = *range >> 1, entrySelector = *selector;
      const std::uint32_t rangeShift = *shift >> 1;
      const std::uint64_t endCount = m + 14;
      std::uint64_t search = endCount;
      auto first = bytes_.u16(search + rangeShift * 2);
      if (!first) return std::nullopt;
      if (cp >= *first) search += rangeShift * 2;
      search -= 2;
      while (entrySelector) {
        searchRange = (searchRange >> 1) & 0xFFFF;
        auto end = bytes_.u16(search + searchRange * 2);
        if (!end) return std::nullopt;
        if (cp > *end) search += searchRange * 2;
        --entrySelector;
      }
      search += 2;
      const std::uint32_t item = static_cast<std::uint16_t>((search - endCount) >> 1);
      // Four arrays of one word per segment follow each other, with a 2-byte gap after the end
      // codes. With 4 segments they start at m + 14, 24, 32 and 40.
      auto start = bytes_.u16(m + 14 + segcount * 2 + 2 + 2 * item);
      auto last = bytes_.u16(endCount + 2 * item);
      if (!start || !last) return std::nullopt;
      if (cp < *start || cp > *last) return 0;
      auto offset = bytes_.u16(m + 14 + segcount * 6 + 2 + 2 * item);
      if (!offset) return std::nullopt;
      if (*offset == 0) {
        auto delta = bytes_.s16(m + 14 + segcount * 4 + 2 + 2 * item);
        if (!delta) return std::nullopt;
        // Glyph numbers wrap at 65536: character 65 with delta -29 gives glyph 36.
        return static_cast<std::uint16_t>(cp + *delta);
      }
      // The stored offset counts from its own place in the array. With 4 segments, segment 1
      // starting at character 32 and an offset of 6, character 35 is read at m + 42 + 6 + 6 = m +
      // 54.
      return bytes_.u16(*offset + std::uint64_t{cp - *start} * 2 + m + 14 + segcount * 6 + 2 +
                        2 * item);
    }
    // 12 and 13: groups of characters, searched by halves.
    auto groups = bytes_.u32(m + 12);
    if (!groups) return std::nullopt;
    // A count beyond the signed 32-bit range turns negative, so the loop does not run and the
    // character has no glyph.
    std::int64_t low = 0, high = static_cast<std::int32_t>(*groups);
    while (low < high) {
      const std::int64_t mid = low + ((high - low) >> 1);
      const std::uint64_t group = m + 16 + static_cast<std::uint64_t>(mid) * 12;
      auto startChar = bytes_.u32(group), endChar = bytes_.u32(group + 4);
      if (!startChar || !endChar) return std::nullopt;
      if (cp < *startChar) {
        high = mid;
      } else if (cp > *endChar) {
        low = mid + 1;
      } else {
        auto startGlyph = bytes_.u32(group + 8);
        if (!startGlyph) return std::nullopt;
        // In format 12 glyphs run along with the characters: a group from 65 with glyph 34 gives
        // 36 for character 67. In format 13 the whole group shares glyph 34.
        return format == 12 ? *startGlyph + cp - *startChar : *startGlyph;
      }
    }
    return 0;
  }

  bool glyphs() {
    for (std::uint32_t g : used_)
      if (!outline(g, 0)) return false;
    return true;
  }

  // The outline of `glyph` as stb_truetype builds it: every byte it reads inside the glyph,
  // coordinates that stay 16-bit numbers, and bounded composites.
  std::optional<Outline> outline(std::uint32_t glyph, int depth) {
    if (auto it = outlines_.find(glyph); it != outlines_.end()) return it->second;
    if (depth > kMaxCompositeDepth) {
      fail("composite glyphs nested deeper than " + std::to_string(kMaxCompositeDepth));
      return std::nullopt;
    }
    const std::uint64_t begin = glyf_.offset + glyphOffset(glyph),
                        end = glyf_.offset + glyphOffset(glyph + 1);
    std::optional<Outline> out;
    // No bytes at all is a valid blank glyph, so this is tested before the header is read.
    if (begin == end) {
      out = Outline{};
    } else if (end - begin < 10) {
      fail("glyph " + std::to_string(glyph) + " is too short");
    } else if (*bytes_.s16(begin + 2) > *bytes_.s16(begin + 6) ||
               *bytes_.s16(begin + 4) > *bytes_.s16(begin + 8)) {
      // Its bitmap is sized from this box: turned inside out it has a negative size.
      fail("glyph " + std::to_string(glyph) + " has a bounding box turned inside out");
    } else {
      const std::int32_t contours = *bytes_.s16(begin);
      out =
          contours >= 0 ? simple(glyph, begin, end, contours) : composite(glyph, begin, end, depth);
    }
    if (out) outlines_.emplace(glyph, *out);
    return out;
  }

  std::optional<Outline> simple(std::uint32_t glyph, std::uint64_t begin, std::uint64_t end,
                                std::int32_t contours) {
    auto bad = [&](const char* what) -> std::optional<Outline> {
      fail("glyph " + std::to_string(glyph) + ": " + what);
      return std::nullopt;
    };
    if (contours == 0) return Outline{};
    const std::uint64_t endPoints = begin + 10;
    // Two bytes per contour plus two for the instruction length that follows: 3 contours need 8.
    if (end - endPoints < std::uint64_t(contours) * 2 + 2)
      return bad("its contours run past its end");
    std::uint32_t previous = 0;
    std::vector<std::uint32_t> contourEnds;
    for (std::int32_t c = 0; c < contours; ++c) {
      const std::uint32_t e = *bytes_.u16(endPoints + std::uint64_t(c) * 2);
      if (c > 0 && e <= previous) return bad("its contours are out of order");
      contourEnds.push_back(e);
      previous = e;
    }
    const std::uint32_t points = previous + 1;
    std::uint64_t at = endPoints + std::uint64_t(contours) * 2;
    // This may go past `end`. There is at least one point, so the first test in the flag loop
    // catches that before another byte is read.
    at += 2 + *bytes_.u16(at);  // the instructions
    std::vector<std::uint8_t> flags(points);
    std::uint32_t repeat = 0;
    std::uint8_t flag = 0;
    for (std::uint32_t i = 0; i < points; ++i) {
      if (repeat == 0) {
        if (at >= end) return bad("its flags run past its end");
        flag = *bytes_.at(at++);
        // This bit announces a byte with the number of further points that share the flag: a count
        // of 3 covers four points.
        if (flag & 8) {
          if (at >= end) return bad("its flags run past its end");
          repeat = *bytes_.at(at++);
        }
      } else {
        --repeat;
      }
      flags[i] = flag;
    }
    int extent = 0;
    // The x values come first, then the y values, so `at` runs on from one pass into the next.
    for (int axis = 0; axis < 2; ++axis) {
      const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
      std::int32_t v = 0;
      for (std::uint32_t i = 0; i < points; ++i) {
        // With the short bit set, a one-byte step follows and the other bit is its sign, set for
        // plus. Without it, the other bit means no change and no bytes; if that is clear too, a
        // signed two-byte step follows.
        if (flags[i] & shortBit) {
          if (at >= end) return bad("its coordinates run past its end");
          v += (flags[i] & sameBit) ? *bytes_.at(at) : -std::int32_t{*bytes_.at(at)};
          ++at;
        } else if (!(flags[i] & sameBit)) {
          if (end - at < 2) return bad("its coordinates run past its end");
          v += *bytes_.s16(at);
          at += 2;
        }
        // Tested after each step, since steps that fit can still add up to too much, as 32000 +
        // 1000 does.
        if (v < -32768 || v > 32767) return bad("a coordinate leaves the 16-bit range");
        extent = std::max(extent, std::abs(v));
      }
    }
    // A contour that starts off the curve is closed through its next point, which a last
    // contour of a single point does not have.
    std::uint32_t start = 0;
    for (std::uint32_t e : contourEnds) {
      if (e == start && !(flags[start] & 1))
        return bad("a contour is a single point off the curve");
      start = e + 1;
    }
    return Outline{extent, points + 2 * static_cast<std::size_t>(contours)};
  }

  std::optional<Outline> composite(std::uint32_t glyph, std::uint64_t begin, std::uint64_t end,
                                   int depth) {
    auto bad = [&](const std::string& what) -> std::optional<Outline> {
      // A part that failed has already left its own reason, which must not be overwritten.
      if (why_.empty()) fail("glyph " + std::to_string(glyph) + ": " + what);
      return std::nullopt;
    };
    Outline out;
    std::uint64_t at = begin + 10;
    for (bool more = true; more;) {
      if (end - at < 4) return bad("its parts run past its end");
      const std::uint32_t flags = *bytes_.u16(at), part = *bytes_.u16(at + 2);
      at += 4;
      // Parts placed by matching points are not built by stb_truetype.
      if (!(flags & 2)) return bad("a part is placed by matching points");
      // Starts as the identity. A point's x becomes m[0]x + m[2]y + m[4] and its y becomes m[1]x +
      // m[3]y + m[5].
      float m[6] = {1, 0, 0, 1, 0, 0};
      const std::uint64_t args = (flags & 1) ? 4 : 2;
      if (end - at < args) return bad("its parts run past its end");
      if (flags & 1) {
        m[4] = static_cast<float>(*bytes_.s16(at));
        m[5] = static_cast<float>(*bytes_.s16(at + 2));
      } else {
        m[4] = static_cast<float>(static_cast<std::int8_t>(*bytes_.at(at)));
        m[5] = static_cast<float>(static_cast<std::int8_t>(*bytes_.at(at + 1)));
      }
      at += args;
      const int scales = (flags & 8) ? 1 : (flags & 0x40) ? 2 : (flags & 0x80) ? 4 : 0;
      if (end - at < std::uint64_t(scales) * 2) return bad("its parts run past its end");
      // Fixed point with 14 fraction bits: 0x2000 is 0.5. It reads from the current `at`, so `at`
      // may move on only after the matrix is filled.
      auto f2dot14 = [&](int i) { return static_cast<float>(*bytes_.s16(at + 2 * i)) / 16384.0f; };
      if (scales == 1) m[0] = m[3] = f2dot14(0), m[1] = m[2] = 0;
      if (scales == 2) m[0] = f2dot14(0), m[1] = m[2] = 0, m[3] = f2dot14(1);
      if (scales == 4) m[0] = f2dot14(0), m[1] = f2dot14(1), m[2] = f2dot14(2), m[3] = f2dot14(3);
      at += std::uint64_t(scales) * 2;
      more = flags & 0x20;
      if (part >= numGlyphs_)
        return bad("a part names glyph " + std::to_string(part) + ", which does not exist");
      // The glyph is not in inProgress_ yet, so it is compared separately; the map holds the
      // glyphs further up the chain. If 5 uses 7 and 7 uses 5, the loop is found while 7 is read.
      if (part == glyph || inProgress_.count(part)) return bad("it contains itself");
      inProgress_.emplace(glyph, true);
      auto child = outline(part, depth + 1);
      inProgress_.erase(glyph);
      if (!child) return bad("");
      // stb_truetype moves the part's points into place and stores them as 16-bit numbers.
      const float e = static_cast<float>(child->extent);
      const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]),
                  sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
      // Bounds the part by taking its points at the corners of a square of size e. With scale 0.5,
      // extent 1000 and a move of 200 this gives 0.5 * (500 + 200) = 350, as the scale applies to
      // the move too.
      const float x = sx * (std::abs(m[0]) * e + std::abs(m[2]) * e + std::abs(m[4]));
      const float y = sy * (std::abs(m[1]) * e + std::abs(m[3]) * e + std::abs(m[5]));
      if (x > 32767.0f || y > 32767.0f) return bad("a part is moved out of the 16-bit range");
      // Rounded up, so that the bound still holds when another composite uses this glyph.
      out.extent = std::max(out.extent, static_cast<int>(std::ceil(std::max(x, y))));
      out.vertices += child->vertices;
      if (out.vertices > kMaxGlyphVertices) return bad("it is made of too many points");
    }
    return out;
  }

  Bytes bytes_;
  // Empty until something fails, which composite() relies on.
  std::string why_;
  std::unordered_map<std::string, Table> tables_;
  Table cmap_, glyf_, loca_;
  bool longOffsets_ = false;
  std::uint64_t numGlyphs_ = 0;
  std::uint64_t map_ = 0;
  std::vector<std::uint32_t> used_;
  // Outlines that passed, by glyph number. They are measured before placement, so one entry serves
  // each composite that uses the glyph.
  std::unordered_map<std::uint32_t, Outline> outlines_;
  // Used as a set; the values are not read.
  std::unordered_map<std::uint32_t, bool> inProgress_;
};

}  // namespace

bool checkTrueType(const unsigned char* data, std::size_t size, std::string& why) {
  return Checker(data, size).run(why);
}

}  // namespace cl
