/*
 * Measures the driving camera against a simulated bus. A test lets the bus settle on its wheels,
 * hands it over with setTarget, steps frames and then compares the camera's transform with that of
 * the bus. The readout test adds text objects that learn which vehicle to show through the camera.
 * The label test at the end needs no engine.
 */
#include "platform/packages/vehicle/driving_camera.h"
#include "platform/packages/vehicle/speed_readout.h"
#include "platform/ui/text.h"
#include "vehicle_fixture.h"

namespace cl::test {
namespace {

class CameraTest : public VehicleTest {
 protected:
  // The camera starts without a target, so it follows nothing until a test calls setTarget.
  CameraTest() { camera = engine().createObject("DriveCamera")->addComponent<DrivingCamera>(); }
  Vec3 cam() const { return camera->transform().position(); }
  // Distance behind the bus along its heading (positive: behind), and height above it.
  static float behind(const VehicleController& v, Vec3 p) {
    // Projecting on the heading drops any sideways offset. A bus at the origin facing +z and a
    // camera at z = -8 give (0 + 8) * 1 = 8.
    return glm::dot(v.transform().position() - p, v.transform().forward());
  }
  DrivingCamera* camera = nullptr;
};

TEST_F(CameraTest, JumpsBehindTheVehicleItIsGiven) {
  VehicleController& v = bus("Bus", {30.0f, 0.0f, -20.0f});
  settle();
  camera->setTarget(&v);
  // No frame runs between setTarget and these checks, so the camera has to be in place by the time
  // setTarget returns.
  EXPECT_NEAR(behind(v, cam()), camera->chaseDistance, 0.3f);
  EXPECT_NEAR(cam().y - v.transform().position().y, camera->chaseHeight, 0.1f);
  Vec3 toBus = glm::normalize(v.transform().position() - cam());
  EXPECT_GT(glm::dot(camera->transform().forward(), toBus), 0.9f) << "looks at the bus";
}

TEST_F(CameraTest, FollowsSmoothlyThroughATurn) {
  VehicleController& v = bus();
  settle();
  camera->setTarget(&v);
  v.setInput({1.0f, 0.0f, 0.0f, false});
  float biggestStep = 0.0f;
  Vec3 last = cam();
  for (int i = 0; i < 15 * 50; ++i) {
    // Eight seconds straight at full throttle, then seven in a full right turn, so the step limit
    // covers both speeding up and swinging round.
    if (i == 8 * 50) v.setInput({0.6f, 0.0f, 1.0f, false});
    step();
    biggestStep = std::max(biggestStep, glm::length(cam() - last));
    last = cam();
  }
  const float speed = std::abs(v.speedKmh) / 3.6f;
  // At 36 km/h the bus covers 10 m/s * 0.02 s = 0.2 m a frame, which allows the camera 0.2 * 2 +
  // 0.05 = 0.45 m.
  EXPECT_LT(biggestStep, speed * static_cast<float>(dt) * 2.0f + 0.05f) << "no jumps";
  EXPECT_GT(behind(v, cam()), 3.0f);
  EXPECT_LT(glm::length(cam() - v.transform().position()), 20.0f);
  // The look point is ahead of the bus, not on it.
  Vec3 f = camera->transform().forward();
  Vec3 toBus = v.transform().position() - cam();
  EXPECT_GT(glm::dot(f, toBus), 0.0f);
}

TEST_F(CameraTest, SwitchesBetweenChaseAndClose) {
  VehicleController& v = bus();
  settle();
  camera->setTarget(&v);
  const float far = glm::length(cam() - v.transform().position());
  camera->switchView();
  EXPECT_EQ(camera->view, DrivingCameraView::Close);
  // The view field changes at once, but the position gets 3 s to move in.
  advance(3.0);
  const float near = glm::length(cam() - v.transform().position());
  EXPECT_LT(near, far - 2.0f);
  camera->switchView();
  EXPECT_EQ(camera->view, DrivingCameraView::Chase);
  // An index without a view is logged and the current view stays.
  camera->setView(5);
  EXPECT_EQ(camera->view, DrivingCameraView::Chase);
  EXPECT_TRUE(logged("no view 5"));
}

TEST_F(CameraTest, NoTargetLeavesItWhereItIs) {
  camera->transform().setPosition({1, 2, 3});
  advance(1.0);
  EXPECT_EQ(cam(), Vec3(1, 2, 3));
}

TEST_F(CameraTest, ReadoutShowsSpeedAndGearOfTheFollowedVehicle) {
  VehicleController& v = bus();
  settle();
  camera->setTarget(&v);
  SceneObject* hud = engine().createObject("Hud");
  auto* readout = hud->addComponent<SpeedReadout>();
  readout->camera = camera;
  readout->speedText = engine().createObject("Speed", hud)->addComponent<Text>();
  readout->gearText = engine().createObject("Gear", hud)->addComponent<Text>();
  // Twelve seconds take the bus out of first gear, so a gear text stuck at its starting value
  // fails the last check.
  drive(v, throttle(1.0f), 12.0);
  EXPECT_EQ(readout->speedText->text, SpeedReadout::speedLabel(v.speedKmh));
  EXPECT_EQ(readout->gearText->text, v.gearName());
  EXPECT_NE(readout->gearText->text, "1");
}

TEST(SpeedLabel, RoundsTheMagnitude) {
  const struct {
    float kmh;
    // The sign is dropped before display: reversing at -7.6 reads as 8.
    const char* text;
  } cases[] = {{0.0f, "0 km/h"}, {12.4f, "12 km/h"}, {89.6f, "90 km/h"}, {-7.6f, "8 km/h"}};
  for (const auto& c : cases) EXPECT_EQ(SpeedReadout::speedLabel(c.kmh), c.text);
}

}  // namespace
}  // namespace cl::test
