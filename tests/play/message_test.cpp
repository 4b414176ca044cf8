/*
 * Plays short stretches of the game and checks what the player would see: the typed message strip,
 * a passenger boarding and the cut scenes. Tests load a scene with start(), fire the handlers
 * directly in place of the animation clips, and move game time with advance(). The current mode
 * and the passenger flag are static, so they belong to no single object in the scene.
 */
#include <gtest/gtest.h>

#include "play/cut_scene_handler.h"
#include "play_fixture.h"
#include "state/play_mode.h"

namespace cl {
namespace {

using test::PlayTest;

class MessageTest : public PlayTest {
 protected:
  // Dereferences the lookup unchecked, so the numbered passenger must exist in the started scene
  // and carry a DoorHandler.
  DoorHandler& door(int passenger = 1) {
    return *at("/Passenger" + std::to_string(passenger)).getComponent<DoorHandler>();
  }
};

// Typing costs 0.1 s a character and the strip then stays 0.5 s, so ten characters close at 10 *
// 0.1 + 0.5 = 1.5 s and an empty message at 0.5 s.
TEST_F(MessageTest, StripClosesHalfASecondAfterTheLastCharacter) {
  start({.mode = PlayMode::kSummer, .summer = 2});
  struct Case {
    const char* message;
    double closesAt;
  };
  for (Case c : {Case{"", 0.5}, Case{"ABCDEFGHIJ", 1.5}}) {
    SCOPED_TRACE(std::string("\"") + c.message + "\"");
    // Leftover text gives the empty case something to prove: the strip must replace it even when
    // there is nothing to type.
    at("/Message/MessageText").getComponent<Text>()->text = "old";
    // The count of played sounds runs on across both cases, so the test compares the difference:
    // one sound per character, none for the empty message.
    const int typed = played("typing");
    gc->Display_Message(c.message);
    EXPECT_TRUE(shown("/Message"));
    // Looks 0.05 s before the expected moment and then 0.05 s after it, for example at 1.45 s and
    // 1.55 s.
    advance(c.closesAt - 0.05);
    EXPECT_EQ(strip(), c.message);
    EXPECT_TRUE(shown("/Message"));
    advance(0.1);
    EXPECT_FALSE(shown("/Message"));
    EXPECT_EQ(played("typing") - typed, static_cast<int>(std::string(c.message).size()));
  }
}

TEST_F(MessageTest, TypingProgressesInGameTimeOnly) {
  start({.mode = PlayMode::kSummer, .summer = 2});
  gc->Display_Message("Hello");
  // The first character appears at once. The next two follow at 0.1 s and 0.2 s, which gives "Hel"
  // at 0.25 s.
  EXPECT_EQ(strip(), "H");
  advance(0.25);
  EXPECT_EQ(strip(), "Hel");
  // Three seconds would be ample to finish and close the strip if typing ran on real time.
  engine().setTimeScale(0.0f);
  advance(3.0);
  EXPECT_EQ(strip(), "Hel");
  EXPECT_TRUE(shown("/Message"));
  engine().setTimeScale(1.0f);
  advance(1.0);
  EXPECT_EQ(strip(), "Hello");
  EXPECT_FALSE(shown("/Message"));
}

TEST_F(MessageTest, LevelInstructionByModeAndLevel) {
  struct Case {
    int mode;
    int level;
    const char* message;  // none: nothing shown
    // True when the guide object numbered like the level must be switched on, and no other guide.
    bool guide;
  };
  const char* pickup = "Pick up passenger from given location";
  const char* oil =
      "Vehicle need to be change engin oil.Go to oil shop and change your vehicle engin oil";
  const Case cases[] = {
      {0, 1, "Go to the Destination point", true},
      {0, 2, "Pick passenger from given point", false},
      {0, 3, "Go to repair shop and repair your vehicle", true},
      {0, 4, pickup, false},
      {0, 5, "Fuel is low go to fuel station and refill your vehicle", true},
      {0, 8, " Vehicle need to be washed.Go to car wash and clean your vehicle", true},
      {0, 10, oil, true},
      {0, 14, "Vehicle need to be washed.Go to car wash and clean your vehicle", true},
      {0, 17, oil, true},
      {0, 20, pickup, false},
      {0, 21, nullptr, false},
      {2, 1, "Free Mode Enjoy It..... :)", false},
      {1, 1, nullptr, false},
  };
  start({.mode = PlayMode::kSummer, .summer = 1, .summerLevels = 21});
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    // Mode and level are rewritten for each row, so one loaded scene serves the whole table.
    PlayMode::DecisionValue = c.mode;
    setInt(keys::kLevelNoSummer, c.level);
    // Clears what the previous row left behind. Without this, a row that expects no message would
    // still find the old one.
    at("/Message").setActive(false);
    at("/Message/MessageText").getComponent<Auto_Typing>()->S = "";
    for (int g = 1; g <= 21; ++g) at("/Paths/G" + std::to_string(g)).setActive(false);
    door().SendLevelMessage();
    EXPECT_EQ(shown("/Message"), c.message != nullptr);
    EXPECT_EQ(at("/Message/MessageText").getComponent<Auto_Typing>()->S,
              c.message ? c.message : "");
    for (int g = 1; g <= 21; ++g)
      EXPECT_EQ(shown("/Paths/G" + std::to_string(g)), c.guide && g == c.level) << g;
  }
}

TEST_F(MessageTest, BoardingSeatsThePassengerAndHandsTheBusBack) {
  start({.mode = PlayMode::kSummer, .summer = 3, .vehicle = 1});
  DoorHandler& d = door(1);
  EXPECT_FALSE(DoorHandler::passenger_flag);
  // Puts the bus in the held state of a pickup, so the later check that it is free again proves
  // that EndAnimation released it.
  GameController::freeze(gc->selectedVehicle());
  at("/PickCam1").setActive(true);

  call(d, "Open");
  // Vehicle 1 was chosen at the start, so only the door of Bus1 may move.
  EXPECT_EQ(at("/Bus1/DoorRig").getComponent<Animator>()->currentState(), "DoorOpen");
  EXPECT_EQ(at("/Bus0/DoorRig").getComponent<Animator>()->currentState(), "Closed");
  EXPECT_EQ(played("door_open"), 1);
  call(d, "Close");
  EXPECT_EQ(at("/Bus1/DoorRig").getComponent<Animator>()->currentState(), "DoorClose");
  EXPECT_EQ(played("door_close"), 1);

  call(d, "EndAnimation");
  EXPECT_EQ(d.transform().parent(), &at("/Bus1").transform());
  EXPECT_FALSE(at("/Bus1/Passenger1").getComponent<CapsuleCollider>()->enabled());
  EXPECT_FALSE(frozen(1));
  EXPECT_TRUE(DoorHandler::passenger_flag);
  EXPECT_TRUE(shown("/Satisfaction"));
  // The view and controls come back after a delay: not yet at 0.15 s, done by 0.25 s.
  advance(0.15);
  EXPECT_FALSE(shown("/Controls"));
  EXPECT_TRUE(shown("/PickCam1"));
  advance(0.1);
  EXPECT_TRUE(shown("/Controls"));
  EXPECT_FALSE(shown("/PickCam1"));
  EXPECT_TRUE(shown("/DriveCamera") && shown("/MinimapCam"));
  EXPECT_LT(glm::length(at("/Bus1/Passenger1").transform().position() -
                        at("/Bus1/Seat").transform().position()),
            1e-3f);
}

TEST_F(MessageTest, OpeningCutSceneEndsInTheInstruction) {
  start({.mode = PlayMode::kSummer, .summer = 1});
  SceneObject& actor = at("/Cut0/Scene/Actor");
  // The actor has no door behaviour of its own here. It borrows the door list from a passenger,
  // and the step lets the new component start before its events are fired.
  auto* d = actor.addComponent<DoorHandler>();
  d->Doors = door().Doors;
  step();
  GameController::freeze(gc->selectedVehicle());
  call(*d, "Open_CutScene");
  EXPECT_TRUE(shown("/Fade"));
  EXPECT_EQ(at("/Bus0/DoorRig").getComponent<Animator>()->currentState(), "DoorOpen");
  call(*d, "Close_CutScene");
  EXPECT_EQ(at("/Bus0/DoorRig").getComponent<Animator>()->currentState(), "DoorClose");
  call(*d, "EndAnimation_CutScene");
  EXPECT_FALSE(actor.getComponent<CapsuleCollider>()->enabled());
  EXPECT_FALSE(shown("/Fade"));
  EXPECT_TRUE(shown("/Jeep0") && shown("/Controls"));
  EXPECT_FALSE(shown("/Cut0/Scene"));
  EXPECT_TRUE(shown("/DriveCamera") && shown("/MinimapCam"));
  EXPECT_TRUE(shown("/Paths/G1"));
  // Only the first letter of the level 1 instruction has been typed, as no time has passed since
  // it was sent.
  EXPECT_EQ(strip(), "G");
  EXPECT_TRUE(frozen());  // the cut scene does not hand the bus over
  EXPECT_FALSE(DoorHandler::passenger_flag);
}

TEST_F(MessageTest, CutSceneHandlerStartsItsChosenChild) {
  start({.mode = PlayMode::kFree, .summer = 0});
  SceneObject* holder = engine().createObject("Scenes");
  for (const char* n : {"A", "B"}) engine().createObject(n, holder)->setActive(false);
  // Kept inactive while the component is added, so that the chosen index is set before activation
  // starts the handler. Index 1 is the second child, B.
  holder->setActive(false);
  holder->addComponent<CutSceneHandler>()->cutscene = 1;
  holder->setActive(true);
  step();
  EXPECT_FALSE(shown("/Scenes/A"));
  EXPECT_TRUE(shown("/Scenes/B"));
}

}  // namespace
}  // namespace cl
