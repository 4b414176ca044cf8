#include "menu/camera_move.h"
#include "menu/drag_camera.h"
#include "menu/rotate_camers.h"
#include "menu/store_camera.h"
#include "menu_fixture.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace cl {
namespace {

constexpr const char* kMain = "/Garage/CameraRig/Main Camera";
constexpr const char* kOrbit = "/Garage/Camera-4-Orbit";

class CamerasTest : public test::MenuTest {
 protected:
  Input& input() { return *engine().subsystem<Input>(); }
};

TEST_F(CamerasTest, StoreCameraCyclesFourAnchorsAndLandsExactlyWhenClose) {
  StoreCamera& cam = component<StoreCamera>(kMain);
  // More anchors listed than the four it cycles.
  cam.targets.push_back(cam.targets[0]);
  cam.targets.push_back(cam.targets[1]);
  cam.i = 3;
  cam.Next();
  EXPECT_EQ(cam.i, 0);
  cam.Prev();
  EXPECT_EQ(cam.i, 3);
  cam.Next();

  // Far away it closes in by a share of what is left; close enough it lands exactly.
  Transform& self = at(kMain).transform();
  Transform& anchor = *cam.targets[0];
  self.setPosition(anchor.position() + Vec3(10, 0, 0));
  step();
  const float left = glm::distance(self.position(), anchor.position());
  EXPECT_NEAR(left, 10.0f - 10.0f * (1.0f / 60.0f) * 4.0f, 1e-3f);
  self.setPosition(anchor.position() + Vec3(0.005f, 0, 0));
  self.setRotation(anchor.rotation() * angleAxis(0.05f, Vec3(0, 1, 0)));
  step();
  EXPECT_LT(glm::distance(self.position(), anchor.position()), 1e-5f);
  EXPECT_LT(angleBetween(self.rotation(), anchor.rotation()), 1e-3f);
}

TEST_F(CamerasTest, InTheGarageTheRigCirclesSlowlyAndAFingerDragSpinsAndZoomsIn) {
  RotateCamers& rig = component<RotateCamers>("/Garage/CameraRig");
  Camera& cam = component<Camera>(kMain);
  EXPECT_FALSE(rig.enabled());  // the main menu stands still
  ASSERT_EQ(cmd("click /Canvas/MenuPanel/Garage")["ok"], true);
  EXPECT_TRUE(rig.enabled());
  step(120);
  EXPECT_NEAR(rig.x, rig.cameraRotateSpeed * 0.02f,
              0.01f);  // a slow turn, a share of a degree a frame
  EXPECT_NEAR(cam.fieldOfView, 60.0f, 0.5f);
  input().touchBegin(1, Vec2(600, 300));
  step();
  for (int k = 0; k < 90; ++k) {
    input().touchMove(1, Vec2(600.0f + 5.0f * (k + 1), 300));
    step();
  }
  EXPECT_NEAR(rig.x, rig.cameraRotateSpeed * 2.0f,
              0.3f);  // the drag, clamped to 2 a frame, times the speed
  EXPECT_LT(cam.fieldOfView, 55.0f);
  EXPECT_GE(cam.fieldOfView, RotateCamers::kZoomedIn);
  input().touchEnd(1);
  step();
  ASSERT_EQ(cmd("click /Canvas/StorePanel/TopBar/Back")["ok"], true);
  EXPECT_FALSE(rig.enabled());
}

TEST_F(CamerasTest, TheOrbitCameraKeepsItsPitchAndRadiusInTheirLimits) {
  at(kMain).setActive(false);
  at(kOrbit).setActive(true);
  CameraMove& orbit = component<CameraMove>(kOrbit);
  orbit.minDistance = 0.5f;
  orbit.maxDistance = 1.5f;
  orbit.distance = 1.0f;
  orbit.yMinLimit = 10;
  orbit.yMaxLimit = 80;
  advance(0.5);  // past its start routine
  EXPECT_EQ(orbit.x, orbit.newXValue);
  // A long drag down and sideways: the pitch stops at its limits, the yaw turns freely.
  input().touchBegin(1, Vec2(600, 600));
  step();
  for (int k = 1; k <= 40; ++k) {
    input().touchMove(1, Vec2(600.0f + 20.0f * k, 600.0f - 20.0f * k));
    step();
    EXPECT_GE(orbit.y, 10.0f);
    EXPECT_LE(orbit.y, 80.0f);
  }
  EXPECT_EQ(orbit.y, 80.0f);
  EXPECT_NEAR(orbit.x, orbit.newXValue + 40 * 20.0f * orbit.xSpeed * 0.02f, 1e-2f);
  input().touchEnd(1);
  step(2);

  // Two fingers spreading apart push the camera out; the next frame clamps the radius back.
  orbit.pinchSpeed = 50.0f;
  input().touchBegin(1, Vec2(600, 300));
  input().touchBegin(2, Vec2(700, 300));
  step();
  orbit.lastDist = 100.0f;
  input().touchMove(1, Vec2(500, 300));
  input().touchMove(2, Vec2(800, 300));
  step();
  EXPECT_GT(orbit.distance, 1.5f);
  step();
  EXPECT_LE(orbit.distance, 1.5f);

  EXPECT_EQ(CameraMove::ClampAngle(-400.0f, -360.0f, 360.0f), -40.0f);
  EXPECT_EQ(CameraMove::ClampAngle(370.0f, 0.0f, 80.0f), 10.0f);
  EXPECT_EQ(CameraMove::ClampAngle(45.0f, 10.0f, 80.0f), 45.0f);
}

TEST_F(CamerasTest, DragCameraFindsTheOrbitCameraByNameOrDisablesItself) {
  SceneObject* a = engine().createObject("DragA");
  auto* finder = a->addComponent<DragCamera>();
  at(kOrbit).setActive(true);
  step(2);
  EXPECT_EQ(finder->cm.get(), &component<CameraMove>(kOrbit));
  EXPECT_TRUE(finder->enabled());
  at(kOrbit).setActive(false);
  auto* lost = engine().createObject("DragB")->addComponent<DragCamera>();
  step(2);
  EXPECT_FALSE(lost->enabled());
}

}  // namespace
}  // namespace cl
