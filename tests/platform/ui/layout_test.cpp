/*
 * Checks how anchors, pivots and size deltas become rectangles on screen, and how moves made
 * through the plain transform flow back into the anchored position. The tests build a scene from
 * JSON with the fixture's helpers, run forceUpdateCanvases and then compare results in screen
 * pixels, where x grows rightwards and y upwards from the lower-left corner. Layout values in the
 * JSON are canvas units, so expectations multiply them by the canvas scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas.h"
#include "ui_fixture.h"

namespace cl {
namespace {

class LayoutTest : public test::UiTest {};

// Compares lower-left corner and size within a hundredth of a pixel, since scales such as the
// square root of 1.5 leave rounding errors. The label tells apart failures of rectangles checked
// in one pass.
void expectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

TEST_F(LayoutTest, AnchorsPivotAndSizeDeltaScaleWithTheScreen) {
  load(canvas("Canvas",
              box("Centre", R"("sizeDelta": [100, 50])") + "," +
                  box("TopRight", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                     "anchoredPosition": [-10, -10], "sizeDelta": [200, 100])") + "," +
                  box("Stretch", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20])") + "," +
                  box("Panel", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                  "anchoredPosition": [100, 50], "sizeDelta": [400, 300])", "",
                      box("Child", R"("sizeDelta": [100, 100])"))));
  struct Case {
    int w, h;
    float scale;
  };
  // The width ratio is 1920 / 1280 = 1.5 and the height ratio 1, so the scale is 2^((log2 1.5 +
  // log2 1) / 2), about 1.2247.
  const float wide = std::sqrt(1.5f);  // 1920 x 720: half way (in log2) between 1.5 and 1
  for (Case c : {Case{1280, 720, 1.0f}, Case{2560, 1440, 2.0f}, Case{1920, 720, wide}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui->setScreenSize(c.w, c.h);
    ui->forceUpdateCanvases();
    const float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    EXPECT_NEAR(engine().find("/Canvas")->getComponent<Canvas>()->scaleFactor(), s, 1e-4f);
    expectRect(rt("/Canvas/Centre").screenRect(), W / 2 - 50 * s, H / 2 - 25 * s, 100 * s, 50 * s, "centre");
    // The pivot is the box's own upper-right corner, 10 units in from the screen's corner, so the
    // left edge lies 10 + 200 units from the right: at 1280 x 720 that gives 1070, 610.
    expectRect(rt("/Canvas/TopRight").screenRect(), W - 210 * s, H - 110 * s, 200 * s, 100 * s, "top right");
    expectRect(rt("/Canvas/Stretch").screenRect(), 10 * s, 10 * s, W - 20 * s, H - 20 * s, "stretch");
    // Panel's centre is at 100 + 400 / 2 = 300 and 50 + 300 / 2 = 200, and the child's default
    // anchors centre it there, hence 250, 150.
    expectRect(rt("/Canvas/Panel/Child").screenRect(), 250 * s, 150 * s, 100 * s, 100 * s, "child");
    // The rect itself stays in canvas units.
    expectRect(rt("/Canvas/Stretch").rect(), -(W / s - 20) / 2, -(H / s - 20) / 2, W / s - 20, H / s - 20, "local");
  }
}

TEST_F(LayoutTest, RectsOfInactiveObjectsAndObjectsWithoutRectTransformFollowTheirParent) {
  load(canvas("Canvas", box("Panel", R"("sizeDelta": [400, 200])", "",
                            R"({"name": "Plain", "active": false, "children": [)" +
                                box("Corner", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                 "sizeDelta": [10, 10])") + "]}")));
  ui->forceUpdateCanvases();
  // "Plain" has no RectTransform: it spans Panel, so Corner sits at Panel's lower-left corner.
  expectRect(rt("/Canvas/Panel/Plain/Corner").screenRect(), 440, 260, 10, 10, "corner");
}

TEST_F(LayoutTest, TransformMovesCarryIntoTheAnchoredPosition) {
  ui->setScreenSize(2560, 1440);  // scale 2
  load(canvas("Canvas", box("A", R"("sizeDelta": [100, 100])") + "," +
                            box("B", R"("anchoredPosition": [300, 0], "sizeDelta": [50, 50])")));
  ui->forceUpdateCanvases();
  RectTransform& a = rt("/Canvas/A");
  RectTransform& b = rt("/Canvas/B");
  EXPECT_EQ(b.worldPosition(), Vec3(1280 + 600, 720, 0));  // world space is screen pixels

  a.transform().setPosition(b.transform().position());  // as game code moves a highlight
  ui->forceUpdateCanvases();
  // The 600 pixel move is divided by the scale of 2 to give 300 canvas units.
  EXPECT_EQ(a.anchoredPosition, Vec2(300, 0));
  EXPECT_EQ(a.screenCenter(), b.screenCenter());

  a.setAnchoredPosition(Vec2(-100, 20));  // applies at once, no layout needed
  EXPECT_EQ(a.worldPosition(), Vec3(1280 - 200, 720 + 40, 0));
}

}  // namespace
}  // namespace cl
