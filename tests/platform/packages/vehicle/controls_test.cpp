/*
 * Feeds touches, keys and tilt to the on-screen controls and reads back the VehicleInput they add
 * up to. The fixture builds four scheme layouts under one MobileControlLayout; choosing a type
 * shows one and hides the others, and hidden controls must not contribute. A touch test presses at
 * a point given from the screen centre, calls step so that the touch is processed, then reads the
 * clamped result with onScreen. Some tests also create a bus or set a control's value directly.
 */
#include <array>

#include "platform/packages/vehicle/joystick_control.h"
#include "platform/packages/vehicle/mobile_control_layout.h"
#include "platform/packages/vehicle/race_button.h"
#include "platform/packages/vehicle/steering_wheel_control.h"
#include "platform/packages/vehicle/tilt_control.h"
#include "platform/packages/vehicle/vehicle_controls.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "vehicle_fixture.h"

namespace cl::test {
namespace {

// A 1280 x 720 canvas with one layout object per scheme; positions are from the screen centre.
class ControlsTest : public VehicleTest {
 protected:
  ControlsTest() {
    SceneObject* canvas = engine().createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* root = engine().createObject("Controls", canvas);
    layout = root->addComponent<MobileControlLayout>();
    // The index is the scheme's type number: 0 buttons, 1 tilt, 2 steering wheel, 3 joystick.
    // Tests compare it with the type they select.
    for (int i = 0; i < 4; ++i) {
      schemes[i] = engine().createObject(kNames[i], root);
      auto* rt = schemes[i]->addComponent<RectTransform>();
      rt->setAnchors(Vec2(0.0f), Vec2(1.0f));  // over the whole canvas
      rt->sizeDelta = Vec2(0.0f);
    }
    layout->buttons = schemes[0];
    layout->tilt = schemes[1];
    layout->steeringWheel = schemes[2];
    layout->joystick = schemes[3];
    for (int i = 0; i < 4; ++i) {
      // The joystick scheme gets no pedals, because the stick's vertical axis gives throttle and
      // brake.
      if (i == 3) continue;
      pedal("Gas", schemes[i], {550, -250}, RaceButtonRole::Gas);
      pedal("Brake", schemes[i], {400, -250}, RaceButtonRole::Brake);
    }
    // Three layouts hold an object named Gas, so the search starts at the buttons layout to get
    // the right one.
    gas = schemes[0]->transform().find("Gas")->object().getComponent<RaceButton>();
    // Only this scheme steers with buttons; the others steer by tilt, wheel or stick.
    pedal("Left", schemes[0], {-550, -250}, RaceButtonRole::Left);
    pedal("Right", schemes[0], {-400, -250}, RaceButtonRole::Right);
    schemes[1]->addComponent<TiltControl>();
    wheel =
        widget("Wheel", schemes[2], kLeftCentre, {250, 250})->addComponent<SteeringWheelControl>();
    SceneObject* stick = widget("Stick", schemes[3], kLeftCentre, {200, 200});
    joystick = stick->addComponent<JoystickControl>();
    joystick->handle = &widget("Handle", stick, {0, 0}, {60, 60})->transform();
    // Comes after the four layout fields are filled in, and makes the buttons scheme the starting
    // point of every test here.
    layout->setMobileControllerType(0);
  }

  SceneObject* widget(const char* name, SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject* o = engine().createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    o->addComponent<Image>();
    return o;
  }
  RaceButton* pedal(const char* name, SceneObject* parent, Vec2 at, RaceButtonRole role) {
    auto* b = widget(name, parent, at, {120, 120})->addComponent<RaceButton>();
    b->role = role;
    return b;
  }
  // The centre of 1280 x 720 is (640, 360). The Gas pedal at {550, -250} is therefore touched at
  // (1190, 110); y grows upwards, so that is near the bottom right corner.
  static Vec2 screen(Vec2 fromCentre) { return Vec2(640.0f, 360.0f) + fromCentre; }
  // Lets the controls write into a fresh input, so no vehicle is needed. It does not advance a
  // frame: after a touch, call step first.
  VehicleInput onScreen() {
    VehicleInput in;
    vehicleControls(engine()).read(in);
    return in.clamped();
  }

  static constexpr std::array<const char*, 4> kNames = {"ButtonsLayout", "TiltLayout",
                                                        "WheelLayout", "StickLayout"};
  static constexpr Vec2 kLeftCentre{-450.0f, -200.0f};
  MobileControlLayout* layout = nullptr;
  std::array<SceneObject*, 4> schemes{};
  RaceButton* gas = nullptr;
  SteeringWheelControl* wheel = nullptr;
  JoystickControl* joystick = nullptr;
};

TEST_F(ControlsTest, SchemeSwitchShowsOnlyItsLayout) {
  // Each value differs from the scheme before it, so every pass is a real change. Ending on 0
  // matters, as the loop below expects scheme 0 to survive the bad values.
  for (int type : {2, 1, 3, 0}) {
    layout->setMobileControllerType(type);
    EXPECT_EQ(static_cast<int>(vehicleControls(engine()).mobileControllerType()), type);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(schemes[i]->activeSelf(), i == type) << "scheme " << type << ", layout " << i;
  }
  // -1 and 4 lie just outside the valid range 0 to 3. A refused type returns false and leaves the
  // current scheme showing.
  for (int bad : {-1, 4, 7}) {
    EXPECT_FALSE(vehicleControls(engine()).setMobileControllerType(bad));
    EXPECT_TRUE(schemes[0]->activeSelf());
  }
  EXPECT_TRUE(logged("no scheme 7"));
}

TEST_F(ControlsTest, SchemeHoldsForLayoutsThatAppearLater) {
  vehicleControls(engine()).setMobileControllerType(2);
  SceneObject* other = engine().createObject("Other");
  SceneObject* a = engine().createObject("A", other);
  SceneObject* b = engine().createObject("B", other);
  // Inactive while the layout is added and wired, so it becomes active with its fields set and has
  // to pick up scheme 2, which was chosen before it existed.
  other->setActive(false);
  auto* second = other->addComponent<MobileControlLayout>();
  second->buttons = a;
  second->steeringWheel = b;
  second->joystick = a;  // one object may serve two schemes
  other->setActive(true);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  second->setMobileControllerType(3);
  // This object also serves scheme 0, which is hidden now; the shown scheme has to win.
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(schemes[2]->activeSelf()) << "every layout follows";
  EXPECT_TRUE(schemes[3]->activeSelf());
}

TEST_F(ControlsTest, HeldAcceleratorIsPressingAndDrivesTheBus) {
  VehicleController& v = bus();
  settle();
  EXPECT_FALSE(gas->pressing);
  input->touchBegin(1, screen({550, -250}));
  step();
  EXPECT_TRUE(gas->pressing);
  advance(3.0);
  EXPECT_TRUE(gas->pressing);
  EXPECT_GT(v.speedKmh, 5.0f);
  input->touchEnd(1);
  step(2);
  EXPECT_FALSE(gas->pressing);
  // Switching the scheme away lets go of a held button.
  input->touchBegin(2, screen({550, -250}));
  step();
  EXPECT_TRUE(gas->pressing);
  layout->setMobileControllerType(2);
  // No frame has run since the switch and touch 2 is still down, so hiding the layout itself must
  // release the button.
  EXPECT_FALSE(gas->pressing);
}

// Desktop driving: the keyboard's accelerator counts as pressing the on-screen one.
TEST_F(ControlsTest, KeyboardAcceleratorReadsAsPressing) {
  // No vehicle is created, so the pressed state has to come from the controls themselves.
  settle();
  input->keyDown("Up");
  step();
  EXPECT_TRUE(gas->pressing);
  input->keyUp("Up");
  step();
  EXPECT_FALSE(gas->pressing);
}

// The position is measured from the screen centre. The expected input lists throttle, brake, steer
// and handbrake; the test compares the first three.
struct PedalCase {
  Vec2 at;
  VehicleInput want;
};
class PedalTest : public ControlsTest, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(PedalTest, EachButtonDoesItsPart) {
  input->touchBegin(3, screen(GetParam().at));
  step();
  VehicleInput in = onScreen();
  EXPECT_EQ(in.throttle, GetParam().want.throttle);
  EXPECT_EQ(in.brake, GetParam().want.brake);
  EXPECT_EQ(in.steer, GetParam().want.steer);
}

// The last case touches the empty middle of the screen and must give no input at all.
INSTANTIATE_TEST_SUITE_P(Buttons, PedalTest,
                         ::testing::Values(PedalCase{{550, -250}, {1, 0, 0, false}},
                                           PedalCase{{400, -250}, {0, 1, 0, false}},
                                           PedalCase{{-550, -250}, {0, 0, -1, false}},
                                           PedalCase{{-400, -250}, {0, 0, 1, false}},
                                           PedalCase{{0, 0}, {0, 0, 0, false}}));

TEST_F(ControlsTest, SteeringWheelTurnsWithTheFingerAndSpringsBack) {
  layout->setMobileControllerType(2);
  const Vec2 c = screen(kLeftCentre);
  input->touchBegin(4, c + Vec2(0, 100));
  step();
  input->touchMove(4, c + Vec2(100, 0));  // a quarter turn clockwise
  step();
  // The wheel adds up the change in the finger's direction around its centre: from top to right is
  // 90 degrees. Full lock is 270, so steer is 90 / 270 = 0.33.
  EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
  EXPECT_NEAR(onScreen().steer, 90.0f / 270.0f, 0.01f);
  // The finger goes on round in quarter turns, since a jump of half a turn would not tell which
  // way it went. The moves add up to 360 degrees, past the 270 limit.
  input->touchMove(4, c + Vec2(0, -100));
  step();
  input->touchMove(4, c + Vec2(-100, 0));
  step();
  input->touchMove(4, c + Vec2(0, 100));
  step();
  EXPECT_NEAR(wheel->angle(), 270.0f, 1.0f) << "clamped at full lock";
  EXPECT_NEAR(onScreen().steer, 1.0f, 0.01f);
  input->touchEnd(4);
  advance(1.0);
  EXPECT_EQ(wheel->angle(), 0.0f);
  // Counter-clockwise steers left; a finger off the wheel does nothing.
  input->touchBegin(5, c + Vec2(0, 100));
  step();
  input->touchMove(5, c + Vec2(-100, 0));
  step();
  // A quarter turn to the left gives -90 / 270 = -0.33.
  EXPECT_LT(onScreen().steer, -0.3f);
  input->touchEnd(5);
  advance(1.0);
  // This touch starts far outside the 250 px wheel, so moving it afterwards must not turn the
  // wheel either.
  input->touchBegin(6, screen({0, 300}));
  step();
  input->touchMove(6, screen({100, 250}));
  step();
  EXPECT_EQ(wheel->angle(), 0.0f);
}

TEST_F(ControlsTest, JoystickDrivesSteersAndBrakes) {
  layout->setMobileControllerType(3);
  const Vec2 c = screen(kLeftCentre);
  // The stick is 200 px wide, so 100 px from its centre is full deflection.
  input->touchBegin(7, c + Vec2(0, 100));
  step();
  EXPECT_NEAR(onScreen().throttle, 1.0f, 1e-3f);
  input->touchMove(7, c + Vec2(-50, 0));
  step();
  VehicleInput in = onScreen();
  // Half deflection loses the 0.1 dead zone and the rest is stretched back to full range: 0.4 /
  // 0.9 = 0.44, negative for left.
  EXPECT_NEAR(in.steer, -(0.5f - 0.1f) / 0.9f, 0.01f);
  EXPECT_EQ(in.throttle, 0.0f);
  // The handle follows the finger itself, not the value after the dead zone, which would put it
  // near -44.
  EXPECT_NEAR(joystick->handle->localPosition().x, -50.0f, 0.5f);
  input->touchMove(7, c + Vec2(0, -300));
  step();
  EXPECT_NEAR(onScreen().brake, 1.0f, 1e-3f) << "held inside its circle";
  input->touchEnd(7);
  step(2);
  EXPECT_EQ(joystick->value(), Vec2(0.0f));
}

TEST_F(ControlsTest, TiltSteersOnlyInTheTiltScheme) {
  vehicleControls(engine()).setTilt(0.3f);
  // The tilt is kept but ignored in the buttons scheme. Switching to scheme 1 then uses it without
  // another setTilt.
  EXPECT_EQ(onScreen().steer, 0.0f);
  layout->setMobileControllerType(1);
  // The 0.05 dead zone is taken off before scaling: 0.25 * 2 = 0.5.
  EXPECT_NEAR(onScreen().steer, (0.3f - 0.05f) * 2.0f, 1e-4f);
  vehicleControls(engine()).setTilt(-0.02f);
  EXPECT_EQ(onScreen().steer, 0.0f) << "dead zone";
}

TEST_F(ControlsTest, HiddenControlsDoNotDrive) {
  wheel->setAngle(135.0f);  // the wheel's layout is hidden in the buttons scheme
  joystick->setValue({1.0f, 1.0f});
  gas->press();
  VehicleInput in = onScreen();
  // Steer shows whether the hidden wheel or stick leaks in. Throttle could not, because the
  // pressed pedal already gives 1.
  EXPECT_EQ(in.steer, 0.0f);
  EXPECT_EQ(in.throttle, 1.0f);
  gas->release();
  layout->setMobileControllerType(2);
  wheel->setAngle(135.0f);
  // Half of the 270 degree lock: 135 / 270 = 0.5.
  EXPECT_NEAR(onScreen().steer, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace cl::test
