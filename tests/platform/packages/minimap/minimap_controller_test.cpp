/*
 * Marks world objects on a minimap and checks where their icons land, when they move and when they
 * disappear. Records are reached through static functions of MinimapController, so objects can be
 * registered before a controller exists. An active controller puts the icons under the map or its
 * icon layer and places them from what the map camera sees. Tests build the map, mark objects, let
 * time pass or call refresh, and then read the icon's anchored position.
 */
#include "platform/packages/minimap/minimap_controller.h"
#include "platform/engine/engine.h"
#include "platform/packages/minimap/minimap_types.h"
#include "platform/render/render_setup.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace cl::test {
namespace {

// A map camera 100 m up looking down over a 100 m square (north = +z at the top), shown in a
// 200 x 200 map rect: one metre is two map units.
class MinimapTest : public EngineTest {
 protected:
  MinimapTest() {
    registerUiTypes(engine().types());
    registerRenderTypes(engine().types());
    registerMinimapTypes(engine().types());
    installUi(engine());
  }
  void buildMap(bool withLayer = false) {
    SceneObject* camObject = engine().createObject("MapCam");
    camObject->transform().setPosition(Vec3(0, 100, 0));
    // A pitch of 90 degrees turns the view from +z to straight down and leaves +z pointing to the
    // top of the map.
    camObject->transform().setEulerAngles(Vec3(90, 0, 0));
    camera = camObject->addComponent<Camera>();
    camera->orthographic = true;
    // The orthographic size is half the height of the view, so 50 shows 100 m from top to bottom.
    camera->orthographicSize = 50.0f;
    SceneObject* canvas = engine().createObject("MapCanvas");
    canvas->addComponent<Canvas>();
    SceneObject* map = engine().createObject("Map", canvas);
    mapRect = map->addComponent<RectTransform>();
    mapRect->sizeDelta = Vec2(200, 200);
    if (withLayer) {
      layer = engine().createObject("Icons", map)->addComponent<RectTransform>();
      // Anchors at opposite corners with no extra size make the layer fill the map rect, so an
      // icon's position comes out the same with or without a layer.
      layer->anchorMin = Vec2(0, 0);
      layer->anchorMax = Vec2(1, 1);
      layer->sizeDelta = Vec2(0, 0);
    }
    SceneObject* host = engine().createObject("Minimap", canvas);
    // The host stays inactive while the fields are filled in, so that the controller has its
    // camera and rects by the time it becomes active.
    host->setActive(false);
    controller = host->addComponent<MinimapController>();
    controller->mapCamera = camera;
    controller->mapRect = mapRect;
    controller->iconLayer = layer;
    host->setActive(true);
  }
  Image* iconTemplate() {
    // Made on first use and then shared by all marks in a test. Each record gets an icon of its
    // own with the template's colour and size.
    if (!template_) {
      SceneObject* t = engine().createObject("Template");
      t->addComponent<RectTransform>()->sizeDelta = Vec2(16, 16);
      template_ = t->addComponent<Image>();
      template_->color = Vec4(0, 1, 0, 1);
    }
    return template_;
  }
  SceneObject* marked(const std::string& name, Vec3 at) {
    SceneObject* o = engine().createObject(name);
    // The position is set before registering, because with a controller running the icon is placed
    // at once and some tests read it without running a frame.
    o->transform().setPosition(at);
    MinimapController::registerMapObject(*o, *iconTemplate());
    return o;
  }
  // Gives the icon of the first matching record, or null when the owner has none. For an owner
  // registered twice the second icon has to be read from the list itself.
  Image* iconOf(const SceneObject* owner) const {
    for (const auto& r : MinimapController::mapObjects())
      if (r.owner.get() == owner) return r.icon.get();
    return nullptr;
  }
  // The owner must be registered, since the icon is used without a null check.
  Vec2 placeOf(const SceneObject* owner) const {
    return iconOf(owner)->object().getComponent<RectTransform>()->anchoredPosition;
  }

  Camera* camera = nullptr;
  RectTransform* mapRect = nullptr;
  RectTransform* layer = nullptr;
  MinimapController* controller = nullptr;
  Image* template_ = nullptr;
};

TEST_F(MinimapTest, IconsSitWhereTheMapCameraSeesTheirOwners) {
  buildMap();
  struct Case {
    Vec3 world;
    Vec2 map;
  } cases[] = {{{0, 0, 0}, {0, 0}},
               {{25, 0, 0}, {50, 0}},
               {{0, 3, 40}, {0, 80}},
               {{-50, 0, -50}, {-100, -100}}};
  int i = 0;
  for (const Case& c : cases) {
    SceneObject* o = marked("Stand" + std::to_string(i++), c.world);
    Vec2 p = placeOf(o);
    EXPECT_NEAR(p.x, c.map.x, 1e-3f) << i;
    EXPECT_NEAR(p.y, c.map.y, 1e-3f) << i;
    Image* icon = iconOf(o);
    EXPECT_EQ(icon->transform().parent(), &mapRect->transform());
    EXPECT_EQ(icon->color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(icon->object().getComponent<RectTransform>()->sizeDelta, Vec2(16, 16));
  }
}

TEST_F(MinimapTest, IconsMoveEveryHalfSecond) {
  buildMap();
  SceneObject* bus = marked("Bus", Vec3(0));
  step();
  bus->transform().setPosition(Vec3(10, 0, 0));
  // The two waits fall on either side of the half-second mark. At 0.4 s the icon still shows the
  // old place; by 0.55 s it has moved to 10 m, which is 20 units.
  advance(0.4);
  EXPECT_NEAR(placeOf(bus).x, 0.0f, 1e-3f);
  advance(0.15);
  EXPECT_NEAR(placeOf(bus).x, 20.0f, 1e-3f);
}

TEST_F(MinimapTest, OutOfViewIsHiddenOrHeldAtTheEdge) {
  buildMap();
  // 80 m is beyond the 50 m in view, so the icon is hidden by default. Unclamped it would sit at
  // 160 units; with clamping on it is held at 100, the edge of the map.
  SceneObject* far = marked("Far", Vec3(80, 0, 0));
  EXPECT_FALSE(iconOf(far)->object().activeSelf());
  controller->clampToEdge = true;
  // Applies the changed setting now instead of at the next half-second update.
  controller->refresh();
  EXPECT_TRUE(iconOf(far)->object().activeSelf());
  EXPECT_NEAR(placeOf(far).x, 100.0f, 1e-3f);
}

TEST_F(MinimapTest, RemoveDropsEveryRecordOfThatOwnerAndDestroysTheirIcons) {
  buildMap();
  SceneObject* stand = marked("Stand", Vec3(5, 0, 5));
  // A second record for the same owner, so that removal has more than one to find. Registration
  // order puts the two at indices 0 and 1.
  MinimapController::registerMapObject(*stand, *iconTemplate());
  SceneObject* other = marked("Other", Vec3(-5, 0, 5));
  Ref<Image> a = MinimapController::mapObjects()[0].icon;
  Ref<Image> b = MinimapController::mapObjects()[1].icon;
  MinimapController::removeMapObject(*stand);
  // The icon is hidden by the call itself, but the object still exists until the frame has run.
  // Only then do the references to it turn empty.
  EXPECT_FALSE(a->object().activeSelf());  // off the map at once
  ASSERT_EQ(MinimapController::mapObjects().size(), 1u);
  EXPECT_EQ(MinimapController::mapObjects()[0].owner.get(), other);
  step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(iconOf(other));
}

TEST_F(MinimapTest, IconsRegisteredBeforeTheControllerWaitForIt) {
  SceneObject* early = marked("Early", Vec3(0, 0, 25));
  // With no controller there is nowhere to put the icon, so it stays inactive until buildMap
  // brings one.
  EXPECT_FALSE(iconOf(early)->object().activeSelf());
  buildMap(true);
  Image* icon = iconOf(early);
  // When there is a layer, icons go under it and not directly under the map rect.
  EXPECT_EQ(icon->transform().parent(), &layer->transform());
  EXPECT_TRUE(icon->object().activeSelf());
  EXPECT_NEAR(placeOf(early).y, 50.0f, 1e-3f);
}

TEST_F(MinimapTest, RecordsOfDestroyedOwnersAreDroppedWithTheirIcons) {
  buildMap();
  SceneObject* gone = marked("Gone", Vec3(0));
  Ref<Image> icon = MinimapController::mapObjects()[0].icon;
  engine().destroy(gone);  // without removing itself
  // Just over half a second, enough for one regular update to find that the owner is gone and drop
  // both record and icon.
  advance(0.6);
  EXPECT_TRUE(MinimapController::mapObjects().empty());
  EXPECT_FALSE(icon);
}

TEST_F(MinimapTest, RecordsAreFreshEachRun) {
  buildMap();
  marked("Stand", Vec3(0));
  EXPECT_EQ(MinimapController::mapObjects().size(), 1u);
  // The list is static and would outlast an engine, so starting another one must leave it empty.
  // Otherwise records from one run would show up in the next.
  Engine another(EngineConfig{COACHLINE_ASSET_DIR, std::make_shared<ManualClock>(), false});
  EXPECT_TRUE(MinimapController::mapObjects().empty());
}

}  // namespace
}  // namespace cl::test
