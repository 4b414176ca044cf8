#include <gtest/gtest.h>

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace cl {
namespace {

// A 400 x 100 horizontal list in the screen centre over 2000 units of content: ten 180-wide
// items, item i centred at 100 + 200 i from the content's left edge.
class ScrollRectTest : public test::UiTest {
 protected:
  void SetUp() override {
    std::string items;
    for (int i = 0; i < 10; ++i)
      items += (i ? "," : "") + box("Item" + std::to_string(i),
                                    R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [)" +
                                        std::to_string(100 + 200 * i) + R"(, 0], "sizeDelta": [180, 80])",
                                    R"({"type": "Image"}, {"type": "Button"})");
    load(canvas("Canvas",
                box("Scroll", R"("sizeDelta": [400, 100])",
                    R"({"type": "Image"}, {"type": "ScrollRect", "content": "@/Canvas/Scroll/Viewport/Content",
                        "viewport": "@/Canvas/Scroll/Viewport", "vertical": false})",
                    box("Viewport", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                        R"({"type": "RectMask"})",
                        box("Content", R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                          "sizeDelta": [2000, 100])", "", items)))));
    scroll = engine().find("/Canvas/Scroll")->getComponent<ScrollRect>();
    content = &rt("/Canvas/Scroll/Viewport/Content");
    for (int i = 0; i < 10; ++i)
      engine().find("/Canvas/Scroll/Viewport/Content/Item" + std::to_string(i))
          ->getComponent<Button>()->onClick.addListener([this, i] { clicked.push_back(i); });
  }

  // The menu's snapping step: puts `target` at `offset` from the content position, in the scroll
  // view's local units, whatever the current scroll.
  void snapTo(RectTransform& target, float offset) {
    ui->forceUpdateCanvases();
    RectTransform& view = rt("/Canvas/Scroll");
    Vec3 c = content->worldPosition();
    Vec3 a = view.inverseTransformPoint(Vec3(c.x + offset, c.y, c.z));
    Vec3 b = view.inverseTransformPoint(Vec3(target.worldPosition().x, c.y, c.z));
    content->setAnchoredPosition(Vec2(a.x - b.x, a.y - b.y));
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollRectTest, SnappingPlacesTheTargetAtTheOffsetWhateverTheScroll) {
  RectTransform& item3 = rt("/Canvas/Scroll/Viewport/Content/Item3");
  RectTransform& view = rt("/Canvas/Scroll");
  for (Vec2 start : {Vec2(0, 0), Vec2(-900, 0)}) {
    content->setAnchoredPosition(start);
    snapTo(item3, 170);
    EXPECT_EQ(content->anchoredPosition, Vec2(170 - 700, 0));
    ui->forceUpdateCanvases();
    // The item's pivot, seen from the scroll view: 170 from the content's old pivot spot.
    EXPECT_NEAR(RectTransform::convertPoint(item3, Vec2(0), view).x, -200 + 170, 1e-3f);
    EXPECT_NEAR(item3.screenCenter().x, 440 + 170, 1e-3f);
    snapTo(item3, 170);  // twice: the same place
    EXPECT_EQ(content->anchoredPosition, Vec2(170 - 700, 0));
  }
  // Conversions go both ways.
  Vec2 p = RectTransform::convertPoint(view, Vec2(13, -7), item3);
  EXPECT_NEAR(glm::length(RectTransform::convertPoint(item3, p, view) - Vec2(13, -7)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(view.screenToLocal(view.localToScreen(Vec2(13, -7))) - Vec2(13, -7)), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, DraggingScrollsWithinBoundsAndCancelsTheClick) {
  ui->forceUpdateCanvases();
  const Vec2 onItem1(440 + 300, 360);
  ui->pointerDown(1, onItem1);
  ui->pointerMove(1, onItem1 + Vec2(-5, 0));  // under the threshold: still a press
  EXPECT_EQ(content->anchoredPosition, Vec2(0, 0));
  ui->pointerMove(1, onItem1 + Vec2(-300, 40));
  ui->pointerUp(1, onItem1 + Vec2(-300, 40));
  EXPECT_EQ(content->anchoredPosition, Vec2(-300, 0));  // horizontal only
  EXPECT_NEAR(scroll->normalizedPosition().x, 300.0f / 1600.0f, 1e-5f);
  EXPECT_TRUE(clicked.empty());

  ui->pointerDown(1, onItem1);
  ui->pointerMove(1, onItem1 + Vec2(-5000, 0));
  ui->pointerUp(1, onItem1 + Vec2(-5000, 0));
  EXPECT_EQ(content->anchoredPosition, Vec2(-1600, 0));  // the content's end meets the view's
  scroll->setNormalizedPosition(Vec2(0.5f, 0));
  EXPECT_EQ(content->anchoredPosition, Vec2(-800, 0));
}

TEST_F(ScrollRectTest, ItemsOutsideTheViewportAreClippedForDrawingAndPresses) {
  ui->clickAt(Vec2(440 + 700, 360));  // Item3's centre, right of the viewport
  ui->clickAt(Vec2(440 + 100, 360));  // Item0's centre, inside it
  EXPECT_EQ(clicked, (std::vector<int>{0}));
  bool sawItem3 = false;
  ui->forEachDrawable([&](const UiDrawItem& item) {
    if (item.graphic->object().name() != "Item3") return;
    sawItem3 = true;
    EXPECT_TRUE(item.clipped);
    EXPECT_EQ(item.clip, (UiRect{440, 310, 400, 100}));
  });
  EXPECT_TRUE(sawItem3);
}

}  // namespace
}  // namespace cl
