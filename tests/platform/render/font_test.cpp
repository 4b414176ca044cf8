#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/font.h"
#include "platform/render/truetype_check.h"
#include "platform/render/ui_painter.h"

namespace cl {
namespace {

namespace fs = std::filesystem;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An engine over an asset folder of damaged fonts.
class FontTest : public ::testing::Test {
 protected:
  FontTest() : root_(fs::temp_directory_path() / ("cl_font_" + std::to_string(::getpid()))) {
    fs::create_directories(root_ / "fonts");
    const std::string good = readBytes(kDejaVu);
    write("Good.ttf", good);
    write("Truncated.ttf", good.substr(0, good.size() / 3));
    write("Text.ttf", "this is a text file, not a font\n");
    // A table directory whose tables lie far outside the file.
    std::string garbage("\x00\x01\x00\x00\x00\x08\x00\x80\x00\x03\x00\x00", 12);
    for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name"})
      garbage +=
          std::string(tag, 4) + std::string("\x00\x00\x00\x00\x7f\xff\xff\x00\x00\x01\x00\x00", 12);
    write("Garbage.ttf", garbage);
    EngineConfig c;
    c.assetRoot = root_;
    c.clock = std::make_shared<ManualClock>();
    c.echoLog = false;
    engine_ = std::make_unique<Engine>(c);
  }
  ~FontTest() override {
    engine_.reset();
    fs::remove_all(root_);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / "fonts" / name, std::ios::binary) << bytes;
  }
  bool logged(const std::string& text) const { return engine_->log().contains(text); }

  fs::path root_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(FontTest, BadNamesAndBadFilesFallBackToTheDefaultFontWithTheirName) {
  if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  UiPainter painter(*engine_);
  Font* fallback = painter.font("", false, "/Canvas/Label");
  ASSERT_NE(fallback, nullptr);
  struct Case {
    std::string name;
    const char* why;
  };
  const Case cases[] = {
      {"/etc/ld.so.conf", "not a plain font name"},
      {"../../../../../../etc/passwd", "not a plain font name"},
      {std::string(256, 'a'), "not a plain font name"},
      {"Text", "not a TrueType font"},
      {"Truncated", "fonts/Truncated.ttf"},
      {"Garbage", "fonts/Garbage.ttf"},
      {"Missing", "no font file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    Font* f = painter.font(c.name, false, "/Canvas/Label");
    EXPECT_EQ(f, fallback);
    EXPECT_TRUE(logged("/Canvas/Label: font \"" + c.name + "\" cannot be read (")) << c.name;
    EXPECT_TRUE(logged(c.why));
  }
  // Bad data never reaches the parser: the fallback lays the text out as usual.
  Font::Layout layout = fallback->layout("Hello", UiRect{0, 0, 200, 50}, Font::Style{});
  EXPECT_EQ(layout.glyphs.size(), 5u);
  EXPECT_FALSE(logged("/etc/ld.so.conf: "));  // that file was never opened

  Font* good = painter.font("Good", false, "/Canvas/Label");
  ASSERT_NE(good, nullptr);
  EXPECT_NE(good, fallback);
  EXPECT_EQ(good->layout("Hi", UiRect{0, 0, 200, 50}, Font::Style{}).glyphs.size(), 2u);
}

TEST(FontFile, AGlyphOutlineLeavingItsBoxIsRefused) {
  // Found by the font fuzz target: the rasterizer's bitmap is sized from the box. The second
  // breaks glyph 0, which draws every character the font lacks.
  for (const char* seed : {"outline-outside-box", "missing-glyph-outside-box"}) {
    SCOPED_TRACE(seed);
    const std::string bytes =
        readBytes(fs::path(COACHLINE_ASSET_DIR) / "../tests/fuzz/corpus/font_fuzz" / seed);
    ASSERT_FALSE(bytes.empty());
    Font font;
    std::string error;
    EXPECT_FALSE(
        font.loadBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()), "f", error));
    EXPECT_NE(error.find("leaves its box"), std::string::npos) << error;
  }
}

TEST(FontFile, DamagedCopiesOfARealFontAreRefusedWithoutCrashing) {
  if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::string good = readBytes(kDejaVu);
  std::string error;
  EXPECT_TRUE(
      checkTrueType(reinterpret_cast<const unsigned char*>(good.data()), good.size(), error))
      << error;
  // Cut at many lengths, and with single bytes of the table directory and the tables spoilt.
  for (std::size_t cut = 0; cut < good.size(); cut += good.size() / 97 + 1) {
    std::string part = good.substr(0, cut);
    Font font;
    EXPECT_FALSE(font.loadBytes(std::vector<unsigned char>(part.begin(), part.end()), "cut", error))
        << cut;
  }
  for (std::size_t at = 0; at < 4096; at += 41) {
    std::string spoilt = good;
    spoilt[at] = static_cast<char>(~spoilt[at]);
    Font font;
    if (font.loadBytes(std::vector<unsigned char>(spoilt.begin(), spoilt.end()), "spoilt", error))
      font.layout("Hello, world! 0123 \xc3\xa9", UiRect{0, 0, 300, 60}, Font::Style{});
  }
}

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font.load(kDejaVu.string(), error)) << error;
  }
  Font font;
};

// Every size up to 32 has its own atlas; larger ones share a step's, scaled to their size, so a
// text whose size animates over a range bakes a few atlases, not one per frame.
TEST_F(FontAtlasTest, LargeSizesShareTheAtlasOfTheirStepAndKeepTheirOwnMetrics) {
  EXPECT_EQ(Font::atlasSize(14.4f), 14);
  EXPECT_EQ(Font::atlasSize(32.0f), 32);
  EXPECT_EQ(Font::atlasSize(33.0f), 36);
  EXPECT_EQ(Font::atlasSize(1000.0f), 256);
  for (float px = 40.0f; px <= 60.0f; px += 0.5f) font.layout("Go", {0, 0, 400, 100}, {px});
  EXPECT_EQ(font.atlasCount(), 5u) << "40, 44, 48, 56 and 64 for 21 sizes";
  // The metrics are those of the size asked for, not of its atlas.
  const float w44 = font.measure("Destination", 44.0f), w42 = font.measure("Destination", 42.0f);
  EXPECT_NEAR(w42, w44 * 42.0f / 44.0f, 1e-3f);
  EXPECT_NEAR(font.lineHeight(42.0f), font.lineHeight(44.0f) * 42.0f / 44.0f, 1e-3f);
  auto capital = [&](float px) {
    const Font::Layout l = font.layout("H", {0, 0, 400, 200}, {px});
    return l.glyphs.empty() ? 0.0f : l.glyphs[0].max.y - l.glyphs[0].min.y;
  };
  EXPECT_NEAR(capital(42.0f), capital(44.0f) * 42.0f / 44.0f, 0.5f);
}

// Baked on a worker ahead of use (a use meanwhile waits for it, and nothing is baked twice);
// what nothing used since the last sweep goes at the next.
TEST_F(FontAtlasTest, AtlasesBakedAheadAndThoseLeftUnusedDropped) {
  for (float px : {18.0f, 24.0f, 18.0f, 40.0f}) font.prepareInBackground(px);
  font.layout("a", {0, 0, 100, 40}, {24.0f});
  font.layout("a", {0, 0, 100, 40}, {40.0f});
  font.layout("a", {0, 0, 100, 40}, {18.0f});
  EXPECT_EQ(font.atlasCount(), 3u);
  font.dropUnused();
  EXPECT_EQ(font.atlasCount(), 3u) << "all were used before the sweep";
  font.layout("a", {0, 0, 100, 40}, {24.0f});
  font.dropUnused();
  EXPECT_EQ(font.atlasCount(), 1u) << "18 and 40 went unused";
}

}  // namespace
}  // namespace cl
