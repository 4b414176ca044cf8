/*
 * Drives a simulated bus on a plane and checks how it accelerates, shifts, steers, brakes,
 * reverses and handles bad data. A test creates the bus, lets the suspension settle and then
 * either feeds inputs through drive() and driveUntil() or presses injected keys and controller
 * axes. Results are read from the controller's public values and from the bus's transform. Bounds
 * are ranges, not exact figures, because the motion comes out of the physics simulation. Speeds
 * are in km/h and carry a sign: backing up is negative.
 */
#include <algorithm>
#include <cmath>

#include "vehicle_fixture.h"

namespace cl::test {
namespace {

using DrivingTest = VehicleTest;

TEST_F(DrivingTest, StandsOnItsWheels) {
  VehicleController& v = bus();
  settle(2.0);
  EXPECT_EQ(v.vehicle()->wheelCount(), 4);
  EXPECT_EQ(v.vehicle()->wheelsInContact(), 4);
  EXPECT_NEAR(v.speedKmh, 0.0f, 0.5f);
  EXPECT_GT(v.transform().up().y, 0.999f);
  // The wheel models follow the simulation: a little compressed, still below the body.
  Transform* fl = v.transform().find("WheelFL");
  EXPECT_NEAR(fl->localPosition().x, -1.05f, 0.01f);
  EXPECT_GT(fl->localPosition().y, 0.5f);
  EXPECT_LT(fl->localPosition().y, 0.8f);
}

TEST_F(DrivingTest, AcceleratesWhilePressedAndCoastsToAStop) {
  VehicleController& v = bus();
  settle();
  float last = 0.0f;
  for (int second = 0; second < 8; ++second) {
    drive(v, throttle(1.0f), 1.0);
    EXPECT_GT(v.speedKmh, last) << "after " << second + 1 << " s";
    last = v.speedKmh;
  }
  EXPECT_GT(v.speedKmh, 25.0f);
  EXPECT_GT(v.transform().position().z, 20.0f);
  v.setInput({});
  // driveUntil() returns the simulated seconds used. A result below the limit means that the
  // condition was met; reaching the limit means that the bus never got there.
  double t = driveUntil(v, {}, 90.0, [&] { return std::abs(v.speedKmh) < 0.3f; });
  EXPECT_LT(t, 90.0) << "still at " << v.speedKmh << " km/h";
  EXPECT_GT(t, 3.0) << "coasting is not braking";
  const float z = v.transform().position().z;
  drive(v, {}, 5.0);
  EXPECT_NEAR(v.transform().position().z, z, 0.05f) << "stays stopped";
}

TEST_F(DrivingTest, TopSpeedOfTheLightBus) {
  VehicleController& v = bus();
  settle();
  drive(v, throttle(1.0f), 70.0);
  const float top = v.speedKmh;
  EXPECT_GE(top, 80.0f);
  EXPECT_LE(top, 100.0f);
  drive(v, throttle(1.0f), 10.0);
  EXPECT_NEAR(v.speedKmh, top, 2.0f) << "held, not still climbing";
  // Gears count from 1, so the number of ratios is also the number of the highest gear.
  EXPECT_EQ(v.gear, static_cast<int>(v.gearRatios.size()));
  EXPECT_GT(v.transform().up().y, 0.99f);
}

// Down a long 8 degree hill gravity alone would outrun the engine's governor; the limiter holds
// the bus at its top speed going forward and at its reverse speed backing down.
TEST_F(DrivingTest, LimiterHoldsItsSpeedDownASteepHill) {
  struct Case {
    float slope;  // degrees; positive: downhill towards +z, where the bus faces
    VehicleInput input;
    // A pointer to member lets each case name the limit it is held to; it is read from the bus
    // created for that case.
    float VehicleController::*limit;
  } cases[] = {{8.0f, throttle(1.0f), &VehicleController::topSpeedKmh},
               {-8.0f, braking(1.0f), &VehicleController::maxReverseSpeedKmh}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slope);
    engine().find("/Ground")->transform().setEulerAngles(Vec3(c.slope, 0.0f, 0.0f));
    // Starting 1 m up keeps the bus clear of the tilted plane. At 8 degrees the ground 5 m uphill
    // lies about 0.7 m higher, above the shell's underside if the bus started at y = 0.
    VehicleController& v = bus("Bus", Vec3(0.0f, 1.0f, 0.0f));
    settle();
    const float startY = v.transform().position().y;
    float fastest = 0.0f;
    // The condition never holds on purpose: it is used to sample the speed before every step for
    // the whole 60 s.
    driveUntil(v, c.input, 60.0, [&] {
      fastest = std::max(fastest, std::abs(v.speedKmh));
      return false;
    });
    // Losing 40 m of height takes almost 290 m of an 8 degree slope, so a bus that merely stood
    // still can't pass the speed checks.
    EXPECT_LT(v.transform().position().y, startY - 40.0f) << "went down the hill";
    EXPECT_LE(fastest, v.*c.limit + 0.5f);
    // The lower bound shows that the bus really reached the limiter and did not stay slow for
    // another reason.
    EXPECT_GT(fastest, v.*c.limit - 3.0f);
    engine().destroy(&v.object());
    step();
  }
}

TEST_F(DrivingTest, ShiftsUpThroughTheGearsAndDownAgain) {
  VehicleController& v = bus();
  settle();
  int highest = v.gear;
  bool downshifted = false;
  EXPECT_EQ(v.gearName(), "1");
  // 2000 calls of one 0.02 s step make 40 s, and looking after every step means that no short
  // downshift slips by.
  for (int i = 0; i < 40 * 50; ++i) {
    drive(v, throttle(1.0f), 0.02);
    // The gear is compared with the highest one seen before this step, so this line must come
    // before the update of `highest`.
    downshifted = downshifted || v.gear < highest;
    highest = std::max(highest, v.gear);
  }
  EXPECT_FALSE(downshifted) << "no downshift under full throttle on the flat";
  EXPECT_GE(highest, 4);
  EXPECT_LE(v.engineRpm, v.maxRpm);
  // Braking ends at 3 km/h, before a standstill, because holding the brake there would engage
  // reverse.
  driveUntil(v, braking(1.0f), 20.0, [&] { return v.speedKmh < 3.0f; });
  EXPECT_LE(v.gear, 2);
}

// The sign is the direction the heading must change in: 1 for right, -1 for left.
struct SteerCase {
  float steer;
  int sign;
};
class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, HeadingFollowsTheSignOfSteer) {
  VehicleController& v = bus();
  settle();
  driveUntil(v, throttle(1.0f), 30.0, [&] { return v.speedKmh > 30.0f; });
  const float before = heading(v);
  drive(v, throttle(0.3f, GetParam().steer), 3.0);
  float turned = heading(v) - before;
  // Multiplying by the sign turns both sides into one check: a left turn of -40 degrees gives 40.
  // The heading jumps between 180 and -180, so the plain difference only works for turns that stay
  // clear of that point.
  EXPECT_GT(turned * GetParam().sign, 20.0f) << turned;
  EXPECT_GT(v.transform().up().y, 0.95f) << "upright in the turn";
}

INSTANTIATE_TEST_SUITE_P(Sides, SteeringTest,
                         ::testing::Values(SteerCase{1.0f, 1}, SteerCase{-1.0f, -1}));

TEST_F(DrivingTest, FullLockAtSpeedKeepsTheBusUpright) {
  VehicleController& v = bus();
  settle();
  driveUntil(v, throttle(1.0f), 60.0, [&] { return v.speedKmh > 60.0f; });
  float lowestUp = 1.0f;
  for (int i = 0; i < 6 * 50; ++i) {
    drive(v, throttle(1.0f, 1.0f), 0.02);
    // The lowest value over 6 s is kept, so a bus that tips and falls back is still caught. An
    // up.y of 0.9 is a lean of about 26 degrees.
    lowestUp = std::min(lowestUp, v.transform().up().y);
  }
  EXPECT_GT(lowestUp, 0.9f);
  EXPECT_GE(v.vehicle()->wheelsInContact(), 3);
}

TEST_F(DrivingTest, SteeringNarrowsWithSpeed) {
  VehicleController& v = bus();
  settle();
  // The fields are throttle, brake, steer and handbrake, so this is full lock without moving.
  drive(v, {0.0f, 0.0f, 1.0f, false}, 1.0);
  EXPECT_NEAR(v.steerAngle, v.maxSteerAngle, 0.5f);
  driveUntil(v, throttle(1.0f), 60.0, [&] { return v.speedKmh > 70.0f; });
  drive(v, throttle(1.0f, 1.0f), 0.5);
  // At speed the same full input must give under 60 % of the standing angle, but not fall far
  // below the angle set for high speed.
  EXPECT_LT(v.steerAngle, v.maxSteerAngle * 0.6f);
  EXPECT_GT(v.steerAngle, v.highSpeedSteerAngle * 0.9f);
}

TEST_F(DrivingTest, BrakingStopsItFarSoonerThanCoasting) {
  VehicleController& v = bus();
  settle();
  driveUntil(v, throttle(1.0f), 40.0, [&] { return v.speedKmh > 50.0f; });
  const float z = v.transform().position().z;
  double t = driveUntil(v, braking(1.0f), 20.0, [&] { return v.speedKmh < 0.5f; });
  // The two bounds fit together: from 50 km/h, about 13.9 m/s, an even stop in 4 s covers roughly
  // 28 m.
  EXPECT_LT(t, 4.0);
  EXPECT_LT(v.transform().position().z - z, 30.0f);
  // The brake pedal also selects reverse, but only once the bus stands; at just under 0.5 km/h it
  // must still be in first.
  EXPECT_EQ(v.gear, 1) << "stopping does not yet reverse";
}

TEST_F(DrivingTest, HandbrakeStopsIt) {
  VehicleController& v = bus();
  settle();
  driveUntil(v, throttle(1.0f), 40.0, [&] { return v.speedKmh > 30.0f; });
  double t = driveUntil(v, {0.0f, 0.0f, 0.0f, true}, 30.0, [&] { return v.speedKmh < 0.5f; });
  EXPECT_LT(t, 8.0);
}

TEST_F(DrivingTest, BrakingAtAStandstillReversesAndThrottleGoesForwardAgain) {
  VehicleController& v = bus();
  settle();
  drive(v, braking(1.0f), 6.0);
  EXPECT_EQ(v.gear, -1);
  EXPECT_EQ(v.gearName(), "R");
  EXPECT_LT(v.speedKmh, -8.0f);
  // One km/h of overshoot is allowed beyond the reverse limit.
  EXPECT_GE(v.speedKmh, -(v.maxReverseSpeedKmh + 1.0f));
  EXPECT_LT(v.transform().position().z, -5.0f);
  // The throttle first brakes the backing bus, then drives it forward.
  double t = driveUntil(v, throttle(1.0f), 10.0, [&] { return v.speedKmh > 5.0f; });
  EXPECT_LT(t, 10.0);
  EXPECT_EQ(v.gear, 1);
}

TEST_F(DrivingTest, FrozenBusStandsStillUnderThrottleAndDrivesOnRelease) {
  VehicleController& v = bus();
  settle();
  driveUntil(v, throttle(1.0f), 30.0, [&] { return v.speedKmh > 40.0f; });
  // The body is frozen while moving at over 40 km/h, so both the old speed and the throttle held
  // below could leak into the release.
  v.body()->setKinematic(true);
  const Vec3 at = v.transform().position();
  drive(v, throttle(1.0f, 1.0f), 5.0);
  EXPECT_LT(glm::length(v.transform().position() - at), 1e-4f);
  EXPECT_TRUE(v.frozen());
  EXPECT_EQ(v.speedKmh, 0.0f);
  // The wheels must get no drive force while frozen, or the bus could leap off when it is
  // released.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v.vehicle()->engineForce(i), 0.0f);
  // Released with the pedals up: it starts from rest, with nothing stored up.
  v.setInput({});
  v.body()->setKinematic(false);
  drive(v, {}, 1.0);
  EXPECT_LT(std::abs(v.speedKmh), 1.5f);
  EXPECT_LT(glm::length(v.transform().position() - at), 0.3f);
  drive(v, throttle(1.0f), 6.0);
  EXPECT_GT(v.speedKmh, 15.0f);
  EXPECT_EQ(v.vehicle()->wheelsInContact(), 4);
}

TEST_F(DrivingTest, NoControlNoDrive) {
  VehicleController& v = bus();
  settle();
  v.canControl = false;
  input->keyDown(Key::W);
  advance(3.0);
  EXPECT_LT(std::abs(v.speedKmh), 0.5f);
  // W is still held from before, so control must pick up the key's present state without a new
  // press.
  v.canControl = true;
  advance(3.0);
  EXPECT_GT(v.speedKmh, 5.0f);
}

TEST_F(DrivingTest, KeyboardDrivesAndSteers) {
  VehicleController& v = bus();
  settle();
  input->keyDown(Key::W);
  input->keyDown(Key::D);
  advance(4.0);
  EXPECT_GT(v.speedKmh, 10.0f);
  EXPECT_GT(heading(v), 5.0f);
  input->keyUp(Key::W);
  input->keyUp(Key::D);
  input->keyDown(Key::Down);
  advance(4.0);
  // Only an upper bound is checked, because the same key backs the bus up once it has stopped.
  EXPECT_LT(v.speedKmh, 1.0f);
}

TEST_F(DrivingTest, ControllerTriggersAndStick) {
  VehicleController& v = bus();
  settle();
  input->setControllerConnected(0, true);
  input->setControllerAxis(ControllerAxis::TriggerRight, 1.0f);
  // Full left on the stick has to give a negative heading.
  input->setControllerAxis(ControllerAxis::LeftX, -1.0f);
  advance(4.0);
  EXPECT_GT(v.speedKmh, 10.0f);
  EXPECT_LT(heading(v), -5.0f);
}

TEST_F(DrivingTest, BadDataIsNamedAndSurvived) {
  engine().createObject("Lonely")->addComponent<VehicleController>();
  VehicleController& v = bus("Short");
  // The wheel is renamed and the radius spoiled before the first frame runs, so the controller
  // meets the bad data when it sets itself up.
  v.transform().find("WheelRR")->object().setName("Spare");
  v.wheelTemplate.radius = -1.0f;
  settle();
  EXPECT_TRUE(logged("/Lonely: VehicleController: needs a RigidBody"));
  EXPECT_TRUE(logged("/Short: VehicleController.wheelNames: no wheel \"WheelRR\""));
  EXPECT_TRUE(logged("/Short: RaycastVehicle.wheels: wheel 0: radius must be above 0"));
  // The missing wheel is left out and the other three are still simulated.
  EXPECT_EQ(v.vehicle()->wheelCount(), 3);
  drive(v, throttle(1.0f), 2.0);
  // A negative radius carried into the simulation could show up as NaN or infinity, which these
  // checks would catch.
  EXPECT_TRUE(std::isfinite(v.speedKmh));
  EXPECT_TRUE(std::isfinite(v.transform().position().y));
}

}  // namespace
}  // namespace cl::test
