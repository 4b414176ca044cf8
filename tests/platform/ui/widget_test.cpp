/*
 * Drives the Image, Slider and SceneLoadBar components through loading, setters and pointer input,
 * and checks the values, rects and events that come out. Scenes are JSON loaded by the fixture, so
 * values given there go through the same limits as values set later. The load bar test also
 * depends on real time, because it waits for a scene to be parsed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/ui/image.h"
#include "platform/ui/scene_load_bar.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "ui_fixture.h"

namespace cl {
namespace {

class WidgetTest : public test::UiTest {};

TEST_F(WidgetTest, FillAmountStaysInTheUnitIntervalHoweverItIsSet) {
  load(canvas("Canvas", box("Bar", R"("sizeDelta": [100, 10])", R"({"type": "Image", "fillAmount": 2.5})") + "," +
                            box("Low", R"("sizeDelta": [100, 10])", R"({"type": "Image", "fillAmount": -1})")));
  Image* bar = engine().find("/Canvas/Bar")->getComponent<Image>();
  EXPECT_EQ(bar->fillAmount(), 1.0f);  // clamped when loaded
  EXPECT_EQ(engine().find("/Canvas/Low")->getComponent<Image>()->fillAmount(), 0.0f);

  struct Case {
    float in, out;
  };
  // NaN needs a case of its own because every ordered comparison with it is false, so a plain
  // clamp could let it through; here it must come out as 0.
  for (Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{1.0f, 1.0f},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    bar->setFillAmount(c.in);
    EXPECT_EQ(bar->fillAmount(), c.out) << c.in;
  }
  // Through the registered field too (the console's "set").
  FieldReader reader;
  reader.engine = &engine();
  // The last table case left the bar at 0, so reading 1 afterwards shows both that the write
  // arrived and that 7 was clamped on the way.
  ASSERT_TRUE(readField(*bar, "fillAmount", Json(7.0), reader));
  EXPECT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(WidgetTest, SetNativeSizeGivesTheRectTheSpritesSize) {
  // Added before the scene is loaded, since the Image looks its sprite up by name while loading.
  engine().assets().add(Sprite::kAssetKind, "Badge", Sprite::solid(37, 21));
  load(canvas("Canvas", box("Pic", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                            R"({"type": "Image", "sprite": "Badge"})") + "," +
                            box("Empty", R"("sizeDelta": [5, 5])", R"({"type": "Image"})")));
  Image* pic = engine().find("/Canvas/Pic")->getComponent<Image>();
  ASSERT_TRUE(pic->sprite);
  // With stretched anchors sizeDelta is added to the parent's size, so writing 37 x 21 there would
  // not give that size until the anchors meet.
  pic->setNativeSize();
  EXPECT_EQ(rt("/Canvas/Pic").size(), Vec2(37, 21));  // stretched anchors are joined first

  engine().find("/Canvas/Empty")->getComponent<Image>()->setNativeSize();  // no sprite: no change
  EXPECT_EQ(rt("/Canvas/Empty").size(), Vec2(5, 5));
}

TEST_F(WidgetTest, GeneratedAndMissingSpritesLoadOrReportByName) {
  auto rounded = engine().assets().load<Sprite>("Rounded");
  ASSERT_TRUE(rounded);
  EXPECT_EQ(rounded->nativeSize, Vec2(64, 64));
  ASSERT_EQ(rounded->texture->pixels.size(), 64u * 64u * 4u);
  EXPECT_EQ(rounded->texture->pixels[3], 0);                       // the corner is cut away
  EXPECT_EQ(rounded->texture->pixels[(32 * 64 + 32) * 4 + 3], 255);  // the middle is solid

  load(canvas("Canvas", box("Pic", R"("sizeDelta": [5, 5])", R"({"type": "Image", "sprite": "NoSuchSprite"})")));
  EXPECT_TRUE(logged("NoSuchSprite"));
  EXPECT_TRUE(logged("/Canvas/Pic"));
  EXPECT_NE(engine().find("/Canvas/Pic")->getComponent<Image>(), nullptr);  // the rest still loads
}

class SliderTest : public test::UiTest {
 protected:
  void SetUp() override {
    // Area stretches over the whole 200-unit slider, so the width of Fill inside it is the
    // slider's fraction of 200.
    load(canvas("Canvas",
                box("Slider", R"("sizeDelta": [200, 20])",
                    R"({"type": "Slider", "value": 3, "fillRect": "@/Canvas/Slider/Area/Fill"}, {"type": "Image"})",
                    box("Area", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])", "",
                        box("Fill", R"("sizeDelta": [0, 0])")))));
    slider = engine().find("/Canvas/Slider")->getComponent<Slider>();
    slider->onValueChanged.addListener([this](float v) { fired.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> fired;
};

TEST_F(SliderTest, FiresOnlyWhenTheValueChanges) {
  EXPECT_EQ(slider->value(), 1.0f);  // loaded out of range: clamped, without an event
  slider->setValue(1.0f);
  slider->setValue(5.0f);  // clamps to the current value
  EXPECT_TRUE(fired.empty());

  // The repeated 0.25 is no change, and 0.5 is stored silently. The value is then 0.5, so -2,
  // clamped to 0, is a change and fires. That leaves 0.25 and 0 as the two events.
  slider->setValue(0.25f);
  slider->setValue(0.25f);
  slider->setValueWithoutNotify(0.5f);
  slider->setValue(-2.0f);
  EXPECT_EQ(fired, (std::vector<float>{0.25f, 0.0f}));

  slider->maxValue = 10.0f;
  slider->wholeNumbers = true;
  slider->setValue(3.4f);
  EXPECT_EQ(slider->value(), 3.0f);
  EXPECT_EQ(fired.back(), 3.0f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAndTheFill) {
  ui->forceUpdateCanvases();
  const float left = 640 - 100, y = 360;
  // The slider's left edge is at 540, so the press at 690 gives 150 / 200 = 0.75 and the drag to
  // 590 gives 50 / 200 = 0.25.
  ui->pointerDown(1, Vec2(left + 150, y));  // three quarters along
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  ui->pointerMove(1, Vec2(left + 50, y + 40));  // off the slider vertically still drags
  ui->pointerUp(1, Vec2(left + 50, y + 40));
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  ui->forceUpdateCanvases();
  EXPECT_NEAR(rt("/Canvas/Slider/Area/Fill").screenRect().width, 50.0f, 1e-3f);
  EXPECT_EQ(fired, (std::vector<float>{0.75f, 0.25f}));

  // A press at 190 / 200 would otherwise set 0.95.
  slider->interactable = false;
  ui->pointerDown(1, Vec2(left + 190, y));
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

// The bar follows the pending load and never runs ahead of it, but fills no faster than the
// whole bar in fillSeconds, so a load that parses at once still shows progress.
TEST_F(WidgetTest, TheLoadBarFollowsTheSceneLoadNoFasterThanItsTime) {
  load(
      canvas("Canvas", box("Bar", R"("sizeDelta": [500, 30])",
                           R"({"type": "SceneLoadBar", "fill": "@/Canvas/Bar/Fill:Image",
                                "label": "@/Canvas/Bar/Percent:Text", "fillSeconds": 1.5})",
                           box("Fill", R"("sizeDelta": [500, 30])", R"({"type": "Image"})") + "," +
                               box("Percent", R"("sizeDelta": [80, 30])", R"({"type": "Text"})"))));
  auto* bar = engine().find("/Canvas/Bar")->getComponent<SceneLoadBar>();
  Image* fill = engine().find("/Canvas/Bar/Fill")->getComponent<Image>();
  Text* percent = engine().find("/Canvas/Bar/Percent")->getComponent<Text>();
  step(30);
  EXPECT_EQ(fill->fillAmount(), 0.0f);  // nothing is loading
  EXPECT_EQ(percent->text, "0%");

  auto held = engine().loadSceneAsync("ConsoleTest");
  // Holding the activation keeps the load pending once parsed, so the bar stays in place to be
  // measured.
  held->allowActivation = false;
  // Parsing takes real time while step() advances game time, hence the short sleep. The count
  // bounds the wait, and the assertion after it reports a parse that never finished.
  for (int i = 0; i < 5000 && !held->parsed; ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(held->parsed);
  // The bar has been filling for an unknown number of frames during the wait, so it is restarted
  // to measure from zero.
  bar->setEnabled(false);
  bar->setEnabled(true);  // shown again: from empty
  EXPECT_EQ(fill->fillAmount(), 0.0f);
  // A frame is 1/60 s, and 0.75 / 1.5 = 0.5. The next 60 frames bring the total to 1.75 s, enough
  // for more than a whole bar, so from 0.9 on it is the load's progress that holds the fill back.
  step(45);  // 0.75 s: half the bar
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);
  EXPECT_EQ(percent->text, "50%");
  step(60);
  EXPECT_FLOAT_EQ(fill->fillAmount(), held->progress());  // parsed and held: 0.9
  EXPECT_EQ(percent->text, "90%");
}

}  // namespace
}  // namespace cl
