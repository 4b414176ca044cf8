/*
 * Draws small scenes on a 128 x 72 screen and checks them by reading single pixels back. The
 * fixture puts up a camera and a canvas; a test adds its rects below that canvas with `addRect`,
 * gives them something to draw and calls `step()` before it reads a pixel. Blue is what the screen
 * camera leaves where nothing is drawn, so a blue pixel proves that a picture ends where it
 * should. Pixel coordinates count from the top-left corner.
 */
#include <gtest/gtest.h>

#include "platform/render/gui.h"
#include "platform/render/raw_image.h"
#include "platform/render/render_texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "render_fixture.h"

namespace cl::test {
namespace {

const Vec4 kBlue(0, 0, 1, 1), kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kWhite(1, 1, 1, 1);

// A 128 x 72 screen with a canvas at the same reference size (1 canvas unit = 1 pixel).
class UiRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    install(128, 72);
    addCamera(Vec3(0, 0, -5));
    canvas_ = engine().createObject("Canvas");
    canvas_->addComponent<Canvas>()->referenceResolution = Vec2(128, 72);
  }
  // A rect stretched over the anchors' area of its parent, with `inset` pixels off each side.
  SceneObject* addRect(const char* name, Vec2 anchorMin, Vec2 anchorMax,
                       SceneObject* parent = nullptr) {
    // Without a parent the rect hangs below the canvas, so its anchors are fractions of the whole
    // screen: 0.25 to 0.75 across is x 32..96.
    SceneObject* o = engine().createObject(name, parent ? parent : canvas_);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // With no size of its own added, the rect is exactly the area between its anchors; the pixel
    // positions in the tests rely on that.
    rt->sizeDelta = Vec2(0);
    return o;
  }
  SceneObject* canvas_ = nullptr;
};

TEST_F(UiRenderTest, FillAmountCoversThatPartOfTheImage) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    Vec2 filledPoint, emptyPoint;  // screen pixels from the top-left
  };
  // Each pair of points lies in the middle of opposite halves, far from the fill's edge at x 64 or
  // y 36. The vertical case has its filled point at y 54, below the middle, because y grows
  // downwards here.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, {32, 36}, {96, 36}},
      {"horizontal from the right", FillMethod::Horizontal, 1, {96, 36}, {32, 36}},
      {"vertical from the bottom", FillMethod::Vertical, 0, {64, 54}, {64, 18}},
      {"radial from the bottom, clockwise", FillMethod::Radial360, 0, {32, 36}, {96, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* bar = addRect("Bar", Vec2(0), Vec2(1));
    auto* image = bar->addComponent<Image>();
    image->color = kRed;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->setFillAmount(0.5f);
    step();
    EXPECT_TRUE(
        near(at(static_cast<int>(c.filledPoint.x), static_cast<int>(c.filledPoint.y)), kRed));
    EXPECT_TRUE(
        near(at(static_cast<int>(c.emptyPoint.x), static_cast<int>(c.emptyPoint.y)), kBlue));
    // The bar has to be gone before the next case, or its red half could cover the point which
    // that case expects to be empty.
    engine().destroy(bar);
    step();
  }
}

// At half scale the 3D view is drawn at 64 x 36 and stretched; the UI keeps every pixel.
TEST_F(UiRenderTest, AScaled3DViewUnderAUiOfFullResolution) {
  renderer().setRenderScale(0.5f);
  addMesh("Box", Vec3(0), Vec3(1.5f), kRed);
  SceneObject* bar = addRect("Bar", Vec2(0.0f, 0.0f), Vec2(0.25f, 1.0f));  // x 0..32
  bar->addComponent<Image>()->color = kGreen;
  step();
  EXPECT_FLOAT_EQ(renderer().stats().renderScale, 0.5f);
  EXPECT_TRUE(near(at(64, 36), kRed));
  EXPECT_TRUE(near(at(100, 10), kBlue));
  // The bar ends at x 32, so 31 is its last pixel and 32 the first beside it. The narrow tolerance
  // catches a UI that was stretched along with the 3D view, where smoothing would mix the two
  // colours.
  EXPECT_TRUE(near(at(31, 36), kGreen, 0.01f));
  EXPECT_TRUE(near(at(32, 36), kBlue, 0.01f)) << "a sharp edge";
}

TEST_F(UiRenderTest, HalfFilledBarCoversHalfItsWidth) {
  SceneObject* bar = addRect("Bar", Vec2(0.25f, 0.4f), Vec2(0.75f, 0.6f));  // x 32..96
  auto* image = bar->addComponent<Image>();
  image->color = kGreen;
  image->fillMethod = FillMethod::Horizontal;
  image->setFillAmount(0.5f);
  step();
  int covered = 0;
  // Counts green along one row. The bar is 64 pixels wide, so half of it is 32, give or take one
  // pixel at the edge.
  for (int x = 0; x < 128; ++x) covered += near(at(x, 36), kGreen) ? 1 : 0;
  EXPECT_NEAR(covered, 32, 1);
  EXPECT_TRUE(near(at(40, 36), kGreen));
  EXPECT_TRUE(near(at(80, 36), kBlue));
}

// A sliced rounded sprite filled halfway keeps its round corners at the fill's end.
TEST_F(UiRenderTest, ASlicedBarFilledHalfwayIsRoundAtBothEnds) {
  SceneObject* bar = addRect("Bar", Vec2(0), Vec2(1));  // x 0..128
  auto* image = bar->addComponent<Image>();
  image->sprite = Sprite::rounded(64, 64, 16.0f);
  image->imageType = ImageType::Sliced;
  image->color = kRed;
  image->fillMethod = FillMethod::Horizontal;
  image->setFillAmount(0.5f);
  step();
  // The fill ends at x 64. In the middle row it is red right up to there, and at x 40 the top edge
  // is still straight. A plain cut through the full-width picture would leave (63, 1) red too.
  EXPECT_TRUE(near(at(62, 36), kRed));
  EXPECT_TRUE(near(at(40, 1), kRed));
  EXPECT_TRUE(near(at(63, 1), kBlue)) << "the filled part's top right corner is round";
  EXPECT_TRUE(near(at(1, 1), kBlue)) << "and so is its top left one";
  EXPECT_TRUE(near(at(80, 36), kBlue));
}

TEST_F(UiRenderTest, TextDrawsInsideItsRect) {
  SceneObject* box =
      addRect("Label", Vec2(0.25f, 0.25f), Vec2(0.75f, 0.75f));  // x 32..96, y 18..54
  auto* text = box->addComponent<Text>();
  text->text = "Hello there, this wraps";
  text->fontSize = 12;
  text->color = kWhite;
  text->alignment = TextAlignment::MiddleCenter;
  step();
  int inside = 0, outside = 0;
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 128; ++x) {
      Vec4 p = at(x, y);
      // Blue is full in both the text and the background, so only red and green tell them apart.
      bool ink = p.x > 0.5f && p.y > 0.5f;  // white over the blue background
      // The rect grown by one pixel on each side, which leaves room for soft glyph edges.
      bool in = x >= 31 && x <= 97 && y >= 17 && y <= 55;
      (in ? inside : outside) += ink ? 1 : 0;
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiRenderTest, ARenderTexturePictureShowsInARawImage) {
  // The map camera draws into this texture and the raw image shows the same one, so both hold the
  // one object.
  auto target = std::make_shared<RenderTexture>(32, 32);
  Camera* mapCam = addCamera(Vec3(100, 0, -5), kGreen);
  mapCam->targetTexture = AssetRef<RenderTexture>(target);
  // Box and map camera stand 100 units to the side, out of the screen camera's view.
  addMesh("Box", Vec3(100, 0, 0), Vec3(1.0f), kRed);
  SceneObject* view = addRect("Map", Vec2(0.5f, 0.0f), Vec2(1.0f, 1.0f));  // the right half
  view->addComponent<RawImage>()->texture = AssetRef<Texture>(target);
  step();
  EXPECT_TRUE(near(at(96, 36), kRed));   // the box in the middle of the map
  EXPECT_TRUE(near(at(68, 4), kGreen));  // the map camera's background near its corner
  EXPECT_TRUE(near(at(32, 36), kBlue));  // the screen camera's view beside it
}

// Draws one texture from the GUI callback. `texture` must be set before the first frame, as
// `onGui` dereferences it.
class GuiDrawer : public Behaviour {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;
  void onGui() override { Gui::of(engine())->drawTexture(rect, *texture); }
};

TEST_F(UiRenderTest, GuiDrawsATextureInAScreenRectFromTheTopLeft) {
  engine().types().add<GuiDrawer>("GuiDrawer");
  auto* d = engine().createObject("Banner")->addComponent<GuiDrawer>();
  d->texture = std::make_shared<Texture>(4, 4, kRed);
  d->rect = Rect(0, 0, 64, 20);  // the top-left corner
  step();
  ASSERT_EQ(renderer().gui().commands().size(), 1u);
  EXPECT_EQ(renderer().gui().commands()[0].rect, Rect(0, 0, 64, 20));
  EXPECT_TRUE(near(at(32, 10), kRed));
  // Measured from the bottom, the rect would cover y 52..72 and this point would be red.
  EXPECT_TRUE(near(at(32, 60), kBlue));
  EXPECT_TRUE(near(at(100, 10), kBlue));
}

}  // namespace
}  // namespace cl::test
