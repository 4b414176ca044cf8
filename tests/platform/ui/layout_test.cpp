/*
 * Checks where RectTransforms land on screen and when the layout runs again. A test loads a small
 * canvas from JSON through the shared fixture, lets forceUpdateCanvases(), step() or raycast() lay
 * it out, then compares rects with figures worked out by hand. Screen rects are in pixels from the
 * lower-left corner while the JSON is in canvas units, so the expected numbers carry the canvas
 * scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace cl {
namespace {

class LayoutTest : public test::UiTest {};

void expectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

TEST_F(LayoutTest, AnchorsPivotAndSizeDeltaScaleWithTheScreen) {
  // A box given no anchors or pivot sits centred on its parent. TopRight hangs by its own top
  // right corner 10 units inside the canvas's, so its left edge is 10 + 200 = 210 units from the
  // right side. Stretch is the canvas's size less 20, which leaves 10 units on each side.
  load(canvas(
      "Canvas",
      box("Centre", R"("sizeDelta": [100, 50])") + "," +
          box("TopRight", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                     "anchoredPosition": [-10, -10], "sizeDelta": [200, 100])") +
          "," +
          box("Stretch", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20])") +
          "," +
          box("Panel", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                  "anchoredPosition": [100, 50], "sizeDelta": [400, 300])",
              "", box("Child", R"("sizeDelta": [100, 100])"))));
  struct Case {
    int w, h;
    float scale;
  };
  // The canvas is designed for 1280 x 720, so the width ratio is 1920 / 1280 = 1.5 and the height
  // ratio is 1; averaging their logarithms gives 1.5 to the power 0.5, about 1.2247.
  const float wide = std::sqrt(1.5f);  // 1920 x 720: half way (in log2) between 1.5 and 1
  for (Case c : {Case{1280, 720, 1.0f}, Case{2560, 1440, 2.0f}, Case{1920, 720, wide}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui->setScreenSize(c.w, c.h);
    ui->forceUpdateCanvases();
    // W / s and H / s turn pixels back into canvas units. At 2560 x 1440 the canvas is 1280 x 720
    // units, so Stretch's local rect is 1260 x 700 and starts at (-630, -350) from its centred
    // pivot.
    const float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    EXPECT_NEAR(engine().find("/Canvas")->getComponent<Canvas>()->scaleFactor(), s, 1e-4f);
    expectRect(rt("/Canvas/Centre").screenRect(), W / 2 - 50 * s, H / 2 - 25 * s, 100 * s, 50 * s,
               "centre");
    expectRect(rt("/Canvas/TopRight").screenRect(), W - 210 * s, H - 110 * s, 200 * s, 100 * s,
               "top right");
    expectRect(rt("/Canvas/Stretch").screenRect(), 10 * s, 10 * s, W - 20 * s, H - 20 * s,
               "stretch");
    expectRect(rt("/Canvas/Panel/Child").screenRect(), 250 * s, 150 * s, 100 * s, 100 * s, "child");
    // The rect itself stays in canvas units.
    expectRect(rt("/Canvas/Stretch").rect(), -(W / s - 20) / 2, -(H / s - 20) / 2, W / s - 20,
               H / s - 20, "local");
  }
}

TEST_F(LayoutTest, RectsOfInactiveObjectsAndObjectsWithoutRectTransformFollowTheirParent) {
  // Panel is centred on a 1280 x 720 screen, so its corner is at 640 - 200 = 440 and 360 - 100 =
  // 260. The inactive object between them still has to pass that rect on.
  load(canvas("Canvas",
              box("Panel", R"("sizeDelta": [400, 200])", "",
                  R"({"name": "Plain", "active": false, "children": [)" +
                      box("Corner", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                 "sizeDelta": [10, 10])") +
                      "]}")));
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

  // The write goes to the Transform, and the next layout turns it back into anchoredPosition: B is
  // 600 pixels right of the centre, and 600 / 2 = 300 units.
  a.transform().setPosition(b.transform().position());  // as game code moves a highlight
  ui->forceUpdateCanvases();
  EXPECT_EQ(a.anchoredPosition, Vec2(300, 0));
  EXPECT_EQ(a.screenCenter(), b.screenCenter());

  a.setAnchoredPosition(Vec2(-100, 20));  // applies at once, no layout needed
  EXPECT_EQ(a.worldPosition(), Vec3(1280 - 200, 720 + 40, 0));
}

// A UI that does not change is laid out once; each kind of change the layout reads makes the
// next frame lay it out again, and the change shows.
TEST_F(LayoutTest, OnlyAChangeLaysTheCanvasesOutAgain) {
  load(canvas(
      "Canvas",
      box("Panel", R"("sizeDelta": [400, 200])", R"({"type": "CanvasGroup"})",
          box("Bar", R"("sizeDelta": [100, 20])", R"({"type": "Image"})") + "," +
              box("Slider", R"("sizeDelta": [100, 20])",
                  R"({"type": "Slider", "fillRect": "@/Canvas/Panel/Slider/Fill:RectTransform"})",
                  box("Fill",
                      R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])")))));
  step();
  const std::uint64_t settled = ui->layoutCount();
  step(5);
  EXPECT_EQ(ui->layoutCount(), settled) << "nothing changed";
  SceneObject* bar = engine().find("/Canvas/Panel/Bar");
  auto screenX = [&] { return rt("/Canvas/Panel/Bar").screenRect().x; };
  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> shows;
  };
  // The entries run in order on one scene and build on each other: showing undoes hiding, and the
  // last entry destroys the object an earlier one created. With the 100-wide bar at offset 50, its
  // left edge is 640 + 50 - 50 = 640; moved to x 600, its offset becomes 600 - 640 = -40. Where
  // the check just returns true, the layout count alone decides.
  const Change changes[] = {
      {"a rect field", [&] { rt("/Canvas/Panel/Bar").anchoredPosition = Vec2(50, 0); },
       [&] { return std::abs(screenX() - 640) < 0.01f; }},
      {"a Transform move", [&] { bar->transform().setPosition(Vec3(640 - 50 + 10, 360, 0)); },
       [&] { return std::abs(rt("/Canvas/Panel/Bar").anchoredPosition.x + 40) < 0.01f; }},
      {"a colour", [&] { bar->getComponent<Image>()->color = Vec4(1, 0, 0, 1); },
       [] { return true; }},
      {"a group's alpha",
       [&] { engine().find("/Canvas/Panel")->getComponent<CanvasGroup>()->alpha = 0.5f; },
       [] { return true; }},
      {"a slider's value",
       [&] { engine().find("/Canvas/Panel/Slider")->getComponent<Slider>()->setValue(0.5f); },
       [&] { return rt("/Canvas/Panel/Slider/Fill").anchorMax.x == 0.5f; }},
      {"hiding", [&] { bar->setActive(false); }, [] { return true; }},
      {"showing", [&] { bar->setActive(true); }, [] { return true; }},
      {"a new child", [&] { engine().createObject("New", bar)->addComponent<RectTransform>(); },
       [&] { return engine().find("/Canvas/Panel/Bar/New") != nullptr; }},
      {"a component gone", [&] { engine().destroy(bar->getComponent<Image>()); },
       [] { return true; }},
      {"an object gone", [&] { engine().destroy(engine().find("/Canvas/Panel/Bar/New")); },
       [] { return true; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = ui->layoutCount();
    c.make();
    step(2);  // what goes, goes at the end of the frame
    EXPECT_GT(ui->layoutCount(), before);
    EXPECT_TRUE(c.shows());
    const std::uint64_t after = ui->layoutCount();
    step(3);
    EXPECT_EQ(ui->layoutCount(), after) << "settled again";
  }
}

// An inactive panel's children are not laid out while it stays hidden; shown, it is laid out
// before anything reads or draws it.
TEST_F(LayoutTest, AHiddenPanelIsLaidOutWhenShown) {
  load(canvas("Canvas",
              box("Panel", R"("sizeDelta": [400, 200])", "",
                  box("Corner", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "sizeDelta": [10, 10])"))));
  SceneObject* panel = engine().find("/Canvas/Panel");
  panel->setActive(false);
  step();
  rt("/Canvas/Panel").anchoredPosition = Vec2(100, 0);
  step();
  panel->setActive(true);
  // rectOf() answers without laying the canvases out, as the stale check after it shows. Corner's
  // anchors coincide, so its size is sizeDelta alone, and its zero pivot puts the rect at (0, 0).
  expectRect(RectTransform::rectOf(*engine().find("/Canvas/Panel/Corner")), 0, 0, 10, 10,
             "own rect");
  EXPECT_TRUE(ui->layoutStale());
  // This brings the layout up to date, and the move made while hidden now counts: 640 + 100 - 200
  // = 540.
  ui->raycast(Vec2(0));  // what the event system does before a press
  expectRect(rt("/Canvas/Panel/Corner").screenRect(), 540, 260, 10, 10, "corner");
}

}  // namespace
}  // namespace cl
