/*
 * Checks how sprites are loaded from PNG files and JSON descriptions, and how bad input is
 * refused. The fixture writes good and damaged files into a folder of its own, then installs the
 * sprite loader on an Assets rooted there; the tests load by bare name and look at pixels, sizes
 * or the error text. The last test feeds the decoder bytes directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/assets.h"
#include "platform/ui/image_decoder.h"
#include "platform/ui/sprite.h"

namespace cl {
namespace {

// A 4 x 2 RGBA PNG: the left half opaque red, the right half half-transparent blue.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00,
    0x14, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x81, 0xa8, 0x01, 0x8c,
    0xd1, 0x05, 0x00, 0xf0, 0x48, 0x0d, 0xf5, 0x8e, 0x80, 0x6f, 0x44, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e,
    0x44, 0xae, 0x42, 0x60, 0x82};

class SpriteLoaderTest : public ::testing::Test {
 protected:
  SpriteLoaderTest()
      // One folder per test: CTest may run them side by side.
      : root_(std::filesystem::path(COACHLINE_BINARY_DIR) / "sprite_loader_test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name()),
        assets_(root_) {
    // Clears what an interrupted run may have left. The folder is made here because write() opens
    // files without creating directories.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "textures");
    // The length is passed because the PNG contains zero bytes, at which a plain C string would
    // end.
    write("atlas.png", std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng)));
    write("broken.png", "not a picture");
    write("right.json", R"({"texture": "atlas", "rect": [2, 0, 2, 2], "nativeSize": [40, 40]})");
    write("outside.json", R"({"texture": "atlas", "rect": [3, 0, 2, 2]})");
    write("pill.json", R"({"generate": "rounded", "size": [30, 10], "radius": 5, "color": [0, 1, 0, 1]})");
    write("odd.json", R"({"generate": "star"})");
    write("deep.json",
          R"({"generate": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    // At four bytes a pixel this would take 16384 x 16384 x 4 bytes, a full GiB, so the size has
    // to be refused rather than drawn.
    write("huge.json", R"({"generate": "solid", "size": [16384, 16384]})");
    write("climbs.json", R"({"texture": "../textures/atlas"})");
    Sprite::installLoader(assets_);
  }
  ~SpriteLoaderTest() override { std::filesystem::remove_all(root_); }
  // Binary mode keeps the PNG's line-ending bytes as they are. The stream is a temporary, so the
  // file is closed when the statement ends.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / "textures" / name, std::ios::binary) << bytes;
  }
  // Declared before assets_, which is constructed from it.
  std::filesystem::path root_;
  Assets assets_;
};

TEST_F(SpriteLoaderTest, PngFilesSheetPiecesAndGeneratedSprites) {
  auto whole = assets_.load<Sprite>("atlas");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->nativeSize, Vec2(4, 2));
  ASSERT_EQ(whole->texture->pixels.size(), 4u * 2u * 4u);
  EXPECT_EQ(whole->texture->pixels[0], 255);   // red
  // Byte 15 is the fourth pixel of the first row: 3 * 4 + 3.
  EXPECT_EQ(whole->texture->pixels[15], 128);  // blue's alpha

  auto right = assets_.load<Sprite>("right");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->texture, whole->texture);  // one decoded file for both
  // Left, bottom, right and top as fractions of the 4 x 2 texture: 2 / 4, 0 / 2, (2 + 2) / 4 and 2
  // / 2.
  EXPECT_EQ(right->uvRect(), Vec4(0.5f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(right->nativeSize, Vec2(40, 40));

  auto pill = assets_.load<Sprite>("pill");
  ASSERT_TRUE(pill);
  EXPECT_EQ(pill->nativeSize, Vec2(30, 10));
  EXPECT_EQ(pill->texture->pixels[(5 * 30 + 15) * 4 + 1], 255);  // green in the middle
}

TEST_F(SpriteLoaderTest, BadFilesReportTheFileAndTheProblem) {
  struct Case {
    const char* name;
    const char* error;
  };
  // Each text is looked for anywhere in the error. In "outside" the piece starts at column 3 and
  // is 2 wide, so it would end at 5 in a texture 4 wide.
  for (Case c : {Case{"broken", "cannot decode image textures/broken.png"},
                 Case{"outside", "textures/outside.json: \"rect\" lies outside the 4x2 texture"},
                 Case{"odd", "textures/odd.json: unknown \"generate\" \"star\""},
                 Case{"missing", "no sprite named \"missing\""},
                 Case{"deep", "textures/deep.json: nested deeper than 64 levels"},
                 Case{"huge", "textures/huge.json: \"size\" must be [width, height]"},
                 Case{"climbs", "bad texture name \"../textures/atlas\""}}) {
    std::string error;
    EXPECT_FALSE(assets_.load<Sprite>(c.name, &error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A name longer than the file system allows is no file, never an exception.
  std::string error;
  EXPECT_FALSE(assets_.load<Sprite>(std::string(300, 'a'), &error));
}

TEST(ImageDecoder, AFileCutShortIsRefusedBeforeItsChunksAreRead) {
  std::string png(reinterpret_cast<const char*>(kPng), sizeof(kPng));
  DecodedImage image;
  std::string reason;
  // The whole file must decode first, so that the later refusal can be put down to the cut. That
  // cut keeps the 8-byte signature and the 25-byte header chunk, 33 bytes in all, then adds a new
  // length and type and just ten bytes of data.
  ASSERT_TRUE(decodeRgbaImage(png, image, reason)) << reason;
  // The data chunk claims 1 GB, which the decoder would allocate before finding it missing.
  std::string cut = png.substr(0, 33) + std::string("\x40\x00\x00\x00IDAT", 8) + png.substr(41, 10);
  EXPECT_FALSE(decodeRgbaImage(cut, image, reason));
  EXPECT_EQ(reason, "a chunk runs past the end of the file");
}

}  // namespace
}  // namespace cl
