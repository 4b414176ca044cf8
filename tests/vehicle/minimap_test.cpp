/*
 * Checks a camera that follows the tagged player and a controller that puts icons for marked
 * objects on a canvas map. The first fixture builds a bus, a downward-looking follower and a
 * heading icon; its tests move, turn or retag the bus, step the engine and read back the
 * follower's position or the icon's angle. The second builds a square map fed by an orthographic
 * camera, and its tests read the records the controller keeps. A step separates each change from
 * its check, because these components do their work during a frame.
 */
#include "platform/packages/minimap/minimap_controller.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "vehicle/make_map_object.h"
#include "vehicle/map_object.h"
#include "vehicle/mini_map.h"
#include "vehicle_fixture.h"

namespace cl::test {
namespace {

class MiniMapTest : public VehicleTest {
 protected:
  // The bus stands at height 7 and the follower at 50, so copying the height by mistake would
  // show. The tag is set before the first step, since one given later goes unnoticed.
  MiniMapTest() {
    player = engine().createObject("Bus");
    player->setTag("Player");
    player->transform().setPosition(Vec3(3, 7, -4));
    follower = make<MiniMap>("MapCamera");
    follower->transform().setPosition(Vec3(0, 50, 0));
    follower->transform().setEulerAngles(Vec3(90, 0, 0));  // looking down, map top = +z
    canvas = make<Canvas>("MapCanvas");
    icon = engine().createObject("Playericon", &canvas->object());
    icon->addComponent<RectTransform>();
    follower->Playericon = icon;
  }
  // Rotates the icon's up vector and measures its angle from screen up, counter-clockwise
  // positive. An up of (1, 0) gives atan2(-1, 0) = -90 degrees, a clockwise quarter turn.
  float iconDegrees() const {
    Vec3 up = icon->transform().localRotation() * Vec3(0, 1, 0);
    return glm::degrees(std::atan2(-up.x, up.y));
  }

  SceneObject* player = nullptr;
  MiniMap* follower = nullptr;
  Canvas* canvas = nullptr;
  SceneObject* icon = nullptr;
};

TEST_F(MiniMapTest, FollowsXAndZKeepingItsHeight) {
  step();
  EXPECT_EQ(follower->player.get(), player);
  EXPECT_TRUE(near3(follower->transform().position(), Vec3(3, 50, -4)));
  player->transform().setPosition(Vec3(-8, -20, 12));
  step();
  EXPECT_TRUE(near3(follower->transform().position(), Vec3(-8, 50, 12)));
}

TEST_F(MiniMapTest, PlayerIconShowsTheRealHeading) {
  struct Case {
    float yaw;
    float icon;  // counter-clockwise on screen
  } cases[] = {{0, 0}, {90, -90}, {-90, 90}, {45, -45}, {180, 180}};
  for (const Case& c : cases) {
    player->transform().setEulerAngles(Vec3(0, c.yaw, 0));
    step();
    float got = iconDegrees();
    // Angles a full turn apart count as equal: at yaw 180 a reading of -180 differs by -360, and
    // the remainder of that is 0.
    float diff = std::remainder(got - c.icon, 360.0f);
    EXPECT_NEAR(diff, 0.0f, 0.01f) << "yaw " << c.yaw << " gave " << got;
  }
}

TEST_F(MiniMapTest, IconHeadingIsRelativeToTheMapsTop) {
  follower->transform().setEulerAngles(Vec3(90, 90, 0));  // map top = +x
  player->transform().setEulerAngles(Vec3(0, 90, 0));     // heading +x: straight up on the map
  step();
  EXPECT_NEAR(std::remainder(iconDegrees(), 360.0f), 0.0f, 0.01f);
}

// The first step finds no object with the tag and the follower does not search again, so it stays
// put with an empty player reference.
TEST_F(MiniMapTest, PlayerTaggedLaterIsNotPickedUp) {
  player->setTag("Untagged");
  step();
  player->setTag("Player");
  step();
  EXPECT_FALSE(follower->player);
  EXPECT_TRUE(near3(follower->transform().position(), Vec3(0, 50, 0)));
}

class MarkedObjectsTest : public VehicleTest {
 protected:
  MarkedObjectsTest() {
    SceneObject* camObject = engine().createObject("MapCam");
    camObject->transform().setPosition(Vec3(0, 100, 0));
    camObject->transform().setEulerAngles(Vec3(90, 0, 0));
    auto* cam = camObject->addComponent<Camera>();
    cam->orthographic = true;
    // This is half the visible height: 100 world units span the 200-unit map, so one world unit
    // becomes two map units.
    cam->orthographicSize = 50.0f;
    SceneObject* canvasObject = engine().createObject("Canvas");
    canvasObject->addComponent<Canvas>();
    SceneObject* map = engine().createObject("Map", canvasObject);
    auto* mapRect = map->addComponent<RectTransform>();
    mapRect->sizeDelta = Vec2(200, 200);
    controller = canvasObject->addComponent<MinimapController>();
    controller->mapCamera = cam;
    controller->mapRect = mapRect;
    controller->setEnabled(false);  // the scene wires it before it wakes
    controller->setEnabled(true);
    SceneObject* tmpl = engine().createObject("IconTemplate", canvasObject);
    tmpl->addComponent<RectTransform>()->sizeDelta = Vec2(12, 12);
    iconTemplate = tmpl->addComponent<Image>();
    iconTemplate->color = Vec4(1, 0, 0, 1);
  }
  // The icon is assigned after the component exists, so callers step once before reading the
  // records.
  MakeMapObject* mark(const std::string& name, Vec3 at) {
    auto* m = make<MakeMapObject>(name);
    m->transform().setPosition(at);
    m->iconImage = iconTemplate;
    return m;
  }
  MinimapController* controller = nullptr;
  Image* iconTemplate = nullptr;
};

TEST_F(MarkedObjectsTest, DestroyedMarkedObjectLosesItsIconAtOnce) {
  MakeMapObject* stand = mark("Stand", Vec3(25, 0, 0));
  MakeMapObject* station = mark("Station", Vec3(0, 0, -25));
  step();
  const std::vector<MapObject>& records = MinimapController::mapObjects();
  ASSERT_EQ(records.size(), 2u);
  // Held as separate references because the record for Stand goes away with its owner, after which
  // index 0 belongs to Station.
  Ref<Image> standIcon = records[0].icon;
  Ref<Image> stationIcon = records[1].icon;
  EXPECT_EQ(records[0].owner.get(), &stand->object());
  EXPECT_EQ(standIcon->color, Vec4(1, 0, 0, 1));
  auto* stationRect = stationIcon->object().getComponent<RectTransform>();
  Vec2 stationPlace = stationRect->anchoredPosition;
  // Station lies 25 world units towards -z from the camera, and two map units for each gives y =
  // -50.
  EXPECT_TRUE(near3(Vec3(stationPlace, 0), Vec3(0, -50, 0), 1e-3f));

  engine().destroy(&stand->object());
  step();
  EXPECT_FALSE(standIcon);
  ASSERT_EQ(MinimapController::mapObjects().size(), 1u);
  EXPECT_EQ(MinimapController::mapObjects()[0].owner.get(), &station->object());
  EXPECT_EQ(stationRect->anchoredPosition, stationPlace);
}

TEST_F(MarkedObjectsTest, DeactivatedMarkedObjectKeepsItsIcon) {
  MakeMapObject* stand = mark("Stand", Vec3(10, 0, 10));
  step();
  stand->object().setActive(false);
  advance(1.0);
  ASSERT_EQ(MinimapController::mapObjects().size(), 1u);
  EXPECT_TRUE(MinimapController::mapObjects()[0].icon);
}

TEST_F(MarkedObjectsTest, MarkerWithoutIconLogsAndStaysOffTheMap) {
  make<MakeMapObject>("Bare");
  step();
  EXPECT_TRUE(logged("MakeMapObject /Bare: no iconImage"));
  EXPECT_TRUE(MinimapController::mapObjects().empty());
}

}  // namespace
}  // namespace cl::test
