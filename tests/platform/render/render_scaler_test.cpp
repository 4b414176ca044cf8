/*
 * Feeds a RenderScaler made-up frame times and checks when it changes its resolution scale. Times
 * are given as shares of a frame budget, so no clock or renderer takes part. Each test calls
 * choose() first: zero hands the scale to the scaler, while the other values used here fix it.
 */
#include "platform/render/render_scaler.h"

#include <gtest/gtest.h>

namespace cl::test {
namespace {

constexpr double kBudget = 1.0 / 60.0;

// `frames` frames that each took `share` of the budget; the last change of scale.
bool run(RenderScaler& s, double share, int frames = RenderScaler::kWindow) {
  bool changed = false;
  // frameTook() stands left of the ||, so it runs for each frame even after a change; the result
  // tells whether any of them changed the scale.
  for (int i = 0; i < frames; ++i) changed = s.frameTook(share * kBudget) || changed;
  return changed;
}

TEST(RenderScalerTest, APlayersChoiceIsKeptWithinItsBounds) {
  const struct {
    float chosen, kept;
  } cases[] = {{0.7f, 0.7f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {0.1f, RenderScaler::kMinScale}};
  for (const auto& c : cases) {
    RenderScaler s;
    s.choose(c.chosen);
    EXPECT_FALSE(s.automatic());
    EXPECT_FALSE(run(s, 3.0, 90)) << c.chosen;
    EXPECT_FLOAT_EQ(s.scale(), c.kept);
  }
}

TEST(RenderScalerTest, SlowFramesLowerTheScaleByThePixelsToShed) {
  RenderScaler s;
  s.choose(0.0f);
  EXPECT_TRUE(s.automatic());
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  EXPECT_FALSE(run(s, 2.0, RenderScaler::kFirstWindow - 1)) << "a scene is first judged soon";
  EXPECT_TRUE(run(s, 2.0, 1));
  // Twice the budget at full scale: about two thirds of the resolution, a quarter under.
  EXPECT_NEAR(s.scale(), 0.65f, 1e-4f);
  EXPECT_FALSE(run(s, 1.2, RenderScaler::kWindow - 1)) << "and then by windows of frames";
  EXPECT_TRUE(run(s, 1.2, 1));
  // Taking frame time as proportional to the square of the scale, 1.2 * (0.55 / 0.65)^2 is about
  // 0.86, so the frame fits its budget again.
  EXPECT_NEAR(s.scale(), 0.55f, 1e-4f);
  EXPECT_TRUE(run(s, 10.0, 3 * RenderScaler::kWindow));
  EXPECT_FLOAT_EQ(s.scale(), RenderScaler::kMinScale);
}

TEST(RenderScalerTest, FramesJustOverTheBudgetLowerItAndThoseWithinKeepIt) {
  const struct {
    double share;
    bool lowered;
  } cases[] = {{1.05, true}, {0.99, false}, {0.75, false}};
  for (const auto& c : cases) {
    RenderScaler s;
    s.choose(0.0f);
    run(s, c.share, 4 * RenderScaler::kWindow);
    EXPECT_EQ(s.scale() < 1.0f, c.lowered) << c.share;
  }
}

TEST(RenderScalerTest, OneHitchInAWindowMovesNothing) {
  RenderScaler s;
  s.choose(0.0f);
  // The hitch counts as the first frame, so the kWindow - 1 that follow complete one full window.
  s.frameTook(20 * kBudget);
  EXPECT_FALSE(run(s, 0.9, RenderScaler::kWindow - 1));
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}

TEST(RenderScalerTest, RoomToSpareRaisesItButNotBackToAScaleThatWasTooSlow) {
  RenderScaler s;
  s.choose(0.0f);
  run(s, 2.0, RenderScaler::kFirstWindow);
  const float lowered = s.scale();
  EXPECT_TRUE(run(s, 0.5));
  EXPECT_GT(s.scale(), lowered);
  for (int i = 0; i < 10; ++i) run(s, 0.5);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f) << "the first judgement may have met the scene's hitches";
  // Being slow at full scale in this later window sets a ceiling one step lower, which holds until
  // restart() lifts it.
  run(s, 2.0);
  for (int i = 0; i < 10; ++i) run(s, 0.5);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f - RenderScaler::kStep) << "full scale was too slow";
  s.restart();  // a new scene may be lighter
  for (int i = 0; i < 3; ++i) run(s, 0.5);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}

}  // namespace
}  // namespace cl::test
