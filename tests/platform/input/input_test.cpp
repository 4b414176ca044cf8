/*
 * Feeds made-up key, mouse, touch and controller events into Input and checks what a game would
 * read in the frames after. Events wait until the input step of the next frame, so the tests
 * inject, call step, then query. Pressed, released and finished touch states last for one frame,
 * which is why many checks step once more to see them go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

class InputTest : public test::EngineTest {
 protected:
  // The fixture base is built first, so the engine is there when the input is installed on it.
  InputTest() : input(installInput(engine(), InputBackendKind::Injected)) {}
  Input& input;
};

TEST_F(InputTest, PressedAndReleasedLastExactlyOneFrame) {
  input.keyDown(Key::Num1);
  EXPECT_FALSE(input.keyPressed(Key::Num1));  // applied at the next frame's input step
  step();
  EXPECT_TRUE(input.keyPressed("1"));
  EXPECT_TRUE(input.keyHeld(Key::Num1));
  step();
  EXPECT_FALSE(input.keyPressed(Key::Num1));
  EXPECT_TRUE(input.keyHeld(Key::Num1));
  input.keyDown(Key::Num1);  // already down: no second press
  step();
  EXPECT_FALSE(input.keyPressed(Key::Num1));
  input.keyUp(Key::Num1);
  step();
  EXPECT_TRUE(input.keyReleased(Key::Num1));
  EXPECT_FALSE(input.keyHeld(Key::Num1));
  step();
  EXPECT_FALSE(input.keyReleased(Key::Num1));
}

TEST_F(InputTest, ATapWithinOneFrameIsStillSeenDownThenUp) {
  // Both events arrive before one frame. The release is put off to the next one, since otherwise
  // the key would be up again before a game could see it down.
  input.keyDown("Space");
  input.keyUp("Space");
  step();
  EXPECT_TRUE(input.keyPressed(Key::Space));
  EXPECT_TRUE(input.keyHeld(Key::Space));
  EXPECT_FALSE(input.keyReleased(Key::Space));
  step();
  EXPECT_FALSE(input.keyPressed(Key::Space));
  EXPECT_TRUE(input.keyReleased(Key::Space));
  EXPECT_FALSE(input.keyHeld(Key::Space));
}

TEST_F(InputTest, HeldKeysDriveTheAxes) {
  input.keyDown(Key::Right);
  input.keyDown(Key::Up);
  step(3);
  EXPECT_EQ(input.axis("Horizontal"), 1.0f);
  EXPECT_EQ(input.axis("Vertical"), 1.0f);
  EXPECT_TRUE(input.keyHeld("Up"));
  // Right is still held, so A brings the axis to 1 - 1 = 0. Up is let go as S goes down, which
  // leaves -1.
  input.keyDown(Key::A);  // left and right together cancel
  input.keyUp(Key::Up);
  input.keyDown(Key::S);
  step();
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
  EXPECT_EQ(input.axis("Vertical"), -1.0f);

  input.setControllerAxis(ControllerAxis::LeftX, -0.6f);
  // With both keys up, the stick alone drives the axis.
  input.keyUp(Key::Right);
  input.keyUp(Key::A);
  step();
  EXPECT_EQ(input.controllerCount(), 1);
  // The range outside the dead zone is stretched to reach from 0 to 1, so the axis does not jump
  // at the edge. Were the zone 0.2, a stick at 0.6 would give 0.4 / 0.8 = 0.5. The sign is kept.
  EXPECT_NEAR(input.axis("Horizontal"), -(0.6f - Input::kStickDeadZone) / (1 - Input::kStickDeadZone), 1e-5f);
  input.setControllerAxis(ControllerAxis::LeftX, 0.1f);  // inside the dead zone
  input.controllerButtonDown(ControllerButton::A);
  step();
  EXPECT_EQ(input.controllerAxis(ControllerAxis::LeftX), 0.0f);
  EXPECT_TRUE(input.controllerButtonPressed(ControllerButton::A));
  step();
  EXPECT_FALSE(input.controllerButtonPressed(ControllerButton::A));
  EXPECT_TRUE(input.controllerButton(ControllerButton::A));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesWithDeltas) {
  // Puts finger id and phase into one string, so a single comparison also covers the number and
  // order of the touches.
  auto phases = [this] {
    std::string s;
    for (const Touch& t : input.touches()) s += std::to_string(t.fingerId) + touchPhaseName(t.phase) + " ";
    return s;
  };
  input.touchBegin(1, Vec2(100, 100));
  input.touchEnd(1);  // before the press was seen: it waits a frame
  input.touchBegin(2, Vec2(500, 300));
  step();
  EXPECT_EQ(phases(), "1Began 2Began ");
  EXPECT_EQ(input.touch(1).deltaPosition, Vec2(0));

  input.touchMove(2, Vec2(520, 290));
  // Moves within one frame are merged: the delta runs from the last frame's (500, 300) to the
  // final (530, 280), which is (30, -20). The end of finger 1, held back before, shows in the same
  // frame.
  input.touchMove(2, Vec2(530, 280));
  step();
  EXPECT_EQ(phases(), "1Ended 2Moved ");
  EXPECT_EQ(input.findTouch(2)->deltaPosition, Vec2(30, -20));
  EXPECT_EQ(input.findTouch(2)->position, Vec2(530, 280));

  step();
  EXPECT_EQ(phases(), "2Stationary ");
  EXPECT_EQ(input.findTouch(2)->deltaPosition, Vec2(0));
  input.touchCancel(2);
  step();
  EXPECT_EQ(phases(), "2Canceled ");
  // A canceled touch is listed for one frame, then dropped.
  step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TheMouseIsFingerZeroAndFeedsThePointerAxes) {
  // Sets a known starting point, so the next move gives exactly 40 - 10 = 30 across and 30 - 10 =
  // 20 up.
  input.mouseMove(Vec2(10, 10));
  step();
  input.mouseMove(Vec2(40, 30));
  input.mouseScroll(2);
  step();
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 30 * Input::kMouseAxisScale);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 20 * Input::kMouseAxisScale);
  EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 2 * Input::kMouseAxisScale);
  EXPECT_EQ(input.touchCount(), 0);  // moving without the button is no touch

  input.mouseButton(true);
  step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 0);
  EXPECT_EQ(input.touch(0).position, Vec2(40, 30));
  // The button is down now, so one move feeds both the touch delta and the mouse axis.
  input.mouseMove(Vec2(50, 30));
  step();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.touch(0).deltaPosition, Vec2(10, 0));
  EXPECT_EQ(input.axis("Mouse X"), 10 * Input::kMouseAxisScale);
  input.mouseButton(false);
  step();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  step();
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);
}

TEST_F(InputTest, KeyNamesAndAliasesLookUp) {
  struct Case {
    const char* name;
    // Empty means that the name must not be found.
    std::optional<Key> key;
  };
  const Case cases[] = {{"Up", Key::Up},       {"up", Key::Up},         {"UpArrow", Key::Up},
                        {"down arrow", Key::Down}, {"1", Key::Num1},    {"Alpha2", Key::Num2},
                        {"w", Key::W},         {"Space", Key::Space},   {"Esc", Key::Escape},
                        {"F11", Key::F11},     {"left shift", Key::LeftShift}, {"Enter", Key::Return},
                        {"Banana", std::nullopt}, {"", std::nullopt}, {"F13", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
  // Takes the key values from 1 up to Count through their names and back, so a key added without a
  // name of its own fails here.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k)) << keyName(static_cast<Key>(k));

  EXPECT_FALSE(input.keyHeld("Banana"));
  EXPECT_FALSE(input.keyPressed("Banana"));
  EXPECT_EQ(input.axis("Throttle"), 0.0f);
  EXPECT_TRUE(logged("unknown key \"Banana\""));
  EXPECT_TRUE(logged("unknown axis \"Throttle\""));
  // "Banana" has been asked for twice by now, as held and as pressed. Asking again must not add a
  // line, or a query made in each frame would flood the log.
  std::size_t lines = engine().log().lines().size();
  input.keyHeld("Banana");
  EXPECT_EQ(engine().log().lines().size(), lines);  // once per name
}

TEST_F(InputTest, FocusLossLetsGoOfEverything) {
  input.keyDown(Key::W);
  input.touchBegin(4, Vec2(1, 1));
  step();
  engine().notifyFocus(false);
  step();
  EXPECT_FALSE(input.keyHeld(Key::W));
  // The key goes up through a normal release, so code waiting for one still sees it. The touch is
  // canceled rather than ended, so it does not pass for a finished tap.
  EXPECT_TRUE(input.keyReleased(Key::W));
  EXPECT_EQ(input.findTouch(4)->phase, TouchPhase::Canceled);
}

}  // namespace
}  // namespace cl
