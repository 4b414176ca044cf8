#include "platform/render/font.h"

#include <gtest/gtest.h>

namespace cl::test {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
  }
  Font font;
};

// Every size up to 32 has its own atlas; larger ones share a step's, scaled to their size, so a
// text whose size animates over a range bakes a few atlases, not one per frame.
TEST_F(FontTest, LargeSizesShareTheAtlasOfTheirStepAndKeepTheirOwnMetrics) {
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
TEST_F(FontTest, AtlasesBakedAheadAndThoseLeftUnusedDropped) {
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
}  // namespace cl::test
