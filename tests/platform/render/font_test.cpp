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

}  // namespace
}  // namespace cl
