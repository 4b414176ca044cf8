/*
 * Checks what the game controller sets up in its first frame for each play mode, and a few
 * operations that can be called afterwards. Each test passes saved values to start() and then
 * compares object visibility, poses, the countdown, logged events and the store with what those
 * values should produce. Tests that run several cases in one engine destroy all root objects and
 * step between cases, because the next scene uses the same object paths.
 */
#include <gtest/gtest.h>

#include "play/check_points_script.h"
#include "play_fixture.h"
#include "state/play_mode.h"

namespace cl {
namespace {

using test::PlayTest;

// Compares plain components within a thousandth, so equal rotations written differently, such as
// 270 and -90 degrees, do not match.
bool near(Vec3 a, Vec3 b) {
  return glm::length(a - b) < 1e-3f;
}

class StartTest : public PlayTest {};

TEST_F(StartTest, SummerLevelBuildsItsContent) {
  struct Case {
    int level;
    int firstPassenger;
  };
  // The first passenger alternates in these cases: levels 1 and 3 bring Passenger1, level 2 brings
  // Passenger0.
  for (Case c : {Case{1, 1}, Case{2, 0}, Case{3, 1}}) {
    SCOPED_TRACE("Summer level " + std::to_string(c.level));
    // Time is stopped beforehand, so the value 1 expected below can only come from the start
    // itself.
    engine().setTimeScale(0.0f);
    start({.mode = PlayMode::kSummer, .summer = c.level, .vehicle = 1});
    const std::string lvl = "/Levels/Level" + std::to_string(c.level);
    EXPECT_EQ(engine().timeScale(), 1.0f);
    // Saved level numbers count from 1 and the controller's index from 0, so level 3 gives 2.
    EXPECT_EQ(gc->LevelModeNo, c.level - 1);
    EXPECT_EQ(gc->totalCheckPoint, 3);
    // The engine and its event list live on through the loop, so only the last entry belongs to
    // this case.
    EXPECT_EQ(events().back(), "SummerModePlay" + std::to_string(c.level));
    EXPECT_TRUE(shown("/Levels") && shown(lvl));
    EXPECT_TRUE(shown("/Env") && shown("/Bus1"));
    EXPECT_FALSE(shown("/Bus0"));
    // Both sides are read from the scene: for level 2 the fixture puts Start at (20, 0, 0), and
    // the bus must stand there.
    EXPECT_TRUE(
        near(at("/Bus1").transform().position(), at(lvl + "/Start").transform().position()));
    EXPECT_TRUE(near(at("/Bus1").transform().eulerAngles(), Vec3(0, 90, 0)));
    SceneObject& first = at("/Passenger" + std::to_string(c.firstPassenger));
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(near(first.transform().position(), at(lvl + "/P1").transform().position()));
    EXPECT_TRUE(near(first.transform().eulerAngles(), Vec3(0, 45, 0)));
    EXPECT_FALSE(shown("/Controls"));
    EXPECT_FALSE(shown("/DriveCamera"));
    EXPECT_TRUE(shown("/Cut1/Scene"));
    EXPECT_FALSE(shown("/Cut0/Scene"));
    EXPECT_FALSE(shown("/Jeep1"));
    // Only level 3 shows the cargo; the object exists on the bus in the other cases too.
    EXPECT_EQ(shown("/Bus1/Cargo"), c.level == 3);
    EXPECT_EQ(shown("/Mask"), c.level == 1);  // the tutorial belongs to level 1
    EXPECT_FALSE(gc->timerobj->enabled());
    EXPECT_FALSE(frozen(1));
    EXPECT_TRUE(gc->keepsScreenOn());
    // The next level starts with a new scene.
    for (SceneObject* root : engine().roots()) engine().destroy(root);
    step();
  }
}

TEST_F(StartTest, WinterLevelRunsTheCountdownOnAFrozenBus) {
  start({.mode = PlayMode::kWinter, .summer = 0, .winter = 2});
  // Winter reports the same event name as free mode, so the event alone does not tell the two
  // apart.
  EXPECT_EQ(events(), std::vector<std::string>{"FreeModePlay"});
  EXPECT_TRUE(shown("/TimeLap") && shown("/TimeLap/W2"));
  EXPECT_FALSE(shown("/Levels"));
  EXPECT_TRUE(
      near(at("/Bus0").transform().position(), at("/TimeLap/W2/Start").transform().position()));
  EXPECT_TRUE(shown("/Timers"));
  EXPECT_TRUE(gc->timerobj->enabled());
  // Saved Winter level 2 is index 1, whose preset is 3:00. It replaces the 9:09 from the fixture.
  EXPECT_EQ(gc->timerobj->Minutes, 3.0f);
  EXPECT_EQ(gc->timerobj->Seconds, 0.0f);
  EXPECT_FALSE(shown("/Controls"));
  EXPECT_TRUE(frozen());
  EXPECT_EQ(gc->totalCheckPoint, 0);  // "LevelNoSummer" 0: no Summer level to count from
  EXPECT_FALSE(shown("/TimeLap/W2/Release"));
  // The two checks bracket the delay: Release is still hidden 0.03 s after the first frame and
  // visible by 0.08 s.
  advance(0.03);
  EXPECT_FALSE(shown("/TimeLap/W2/Release"));
  advance(0.05);
  EXPECT_TRUE(shown("/TimeLap/W2/Release"));
  EXPECT_TRUE(frozen());  // releasing is the level content's business
}

TEST_F(StartTest, CountdownPresetsByWinterLevel) {
  start({.mode = PlayMode::kWinter, .winter = 1});
  struct Case {
    int index;
    float minutes, seconds;  // -1: the scene's own values stay
  };
  // Indices count from 0, and the rows sit mostly at the edges of each band: 1 still gives 3:00
  // while 2 gives 4:00, and 14 gives 6:00 while 15 changes nothing. Indices below 0 or above 14
  // leave the timer alone.
  const Case cases[] = {{-1, -1, -1}, {0, 3, 0},  {1, 3, 0},  {2, 4, 0},    {3, 4, 0},
                        {4, 4, 30},   {6, 4, 30}, {7, 5, 0},  {10, 5, 0},   {11, 5, 30},
                        {12, 5, 30},  {13, 6, 0}, {14, 6, 0}, {15, -1, -1}, {40, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    // 7:07 is no preset, so an untouched timer can be told from one that was written.
    gc->timerobj->Minutes = 7;
    gc->timerobj->Seconds = 7;
    gc->TimeLapModeNo = c.index;
    gc->TimeSet();
    EXPECT_EQ(gc->timerobj->Minutes, c.minutes < 0 ? 7.0f : c.minutes);
    EXPECT_EQ(gc->timerobj->Seconds, c.seconds < 0 ? 7.0f : c.seconds);
  }
  // Outside a Winter level the presets do not apply, whatever the Winter index holds.
  for (int mode : {PlayMode::kSummer, PlayMode::kFree, 7}) {
    SCOPED_TRACE("play mode " + std::to_string(mode));
    PlayMode::DecisionValue = mode;
    gc->timerobj->Minutes = 7;
    gc->timerobj->Seconds = 7;
    // Index 3 would give 4:00 in Winter, so a timer still at 7:07 shows that the mode was checked.
    gc->TimeLapModeNo = 3;
    gc->TimeSet();
    EXPECT_EQ(gc->timerobj->Minutes, 7.0f);
    EXPECT_EQ(gc->timerobj->Seconds, 7.0f);
  }
}

TEST_F(StartTest, FreeModeOnAFreshInstallCountsNoCheckpoints) {
  start({.mode = PlayMode::kFree, .summer = 0});
  EXPECT_EQ(events(), std::vector<std::string>{"FreeModePlay"});
  EXPECT_TRUE(shown("/Free"));
  EXPECT_FALSE(shown("/Levels"));
  EXPECT_TRUE(near(at("/Bus0").transform().position(), Vec3(0, 0, -50)));
  // The pose was given as 270 degrees, but the same rotation may be read back as -90, and near()
  // does not treat the two as equal.
  EXPECT_TRUE(near(at("/Bus0").transform().eulerAngles(), Vec3(0, -90, 0)) ||
              near(at("/Bus0").transform().eulerAngles(), Vec3(0, 270, 0)));
  EXPECT_FALSE(shown("/Controls"));
  EXPECT_TRUE(shown("/DriveCamera"));
  EXPECT_TRUE(shown("/Cut0/Scene"));
  EXPECT_FALSE(shown("/Jeep0"));
  EXPECT_EQ(gc->totalCheckPoint, 0);
  // With a total of 0 the call must not advance the counter.
  gc->CheckPointFunct();
  EXPECT_EQ(gc->currentCheckPoint, 0);
  gc->tessst();  // free mode: nothing
  for (const auto& line : engine().log().lines())
    EXPECT_EQ(line.text.find("GameController"), std::string::npos) << line.text;
}

// A saved value that addresses no content is corrected alone: the other saved choices stay.
TEST_F(StartTest, ABadSavedValueIsCorrectedAloneAndTheRestIsKept) {
  struct Case {
    const char* what;
    PlayTest::Saved saved;
    const char* logText;
    int mode, summer, winter, vehicle;  // what the level starts with and the store then holds
  };
  // A bad number falls back to the first choice, not the nearest one: with three Summer levels 99
  // becomes 1, and with two buses vehicle 7 becomes 0. A value the mode does not use is left as it
  // is, so the last row keeps Summer level 0 while Winter 0 becomes 1. In the row with two bad
  // values the mode is corrected to Summer first, which then makes level 99 matter.
  const Case cases[] = {
      {"vehicle",
       {.mode = 0, .summer = 2, .winter = 2, .vehicle = 7},
       "VehicleNumber 7",
       0,
       2,
       2,
       0},
      {"negative vehicle",
       {.mode = 1, .summer = 2, .winter = 2, .vehicle = -1},
       "VehicleNumber -1",
       1,
       2,
       2,
       0},
      {"mode", {.mode = 5, .summer = 2, .winter = 2, .vehicle = 1}, "play mode 5", 0, 2, 2, 1},
      {"mode and Summer level",
       {.mode = -1, .summer = 99, .winter = 2},
       "play mode -1",
       0,
       1,
       2,
       0},
      {"Summer level",
       {.mode = 0, .summer = 99, .winter = 2, .vehicle = 1},
       "LevelNoSummer 99",
       0,
       1,
       2,
       1},
      {"no Summer level", {.mode = 0, .summer = 0, .winter = 2}, "LevelNoSummer 0", 0, 1, 2, 0},
      {"Winter level",
       {.mode = 1, .summer = 2, .winter = 12, .vehicle = 1},
       "LevelNoWinter 12",
       1,
       2,
       1,
       1},
      {"no Winter level", {.mode = 1, .summer = 0, .winter = 0}, "LevelNoWinter 0", 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without clearing, a line logged by an earlier case could satisfy the check for this one.
    engine().log().clear();
    start(c.saved);
    EXPECT_TRUE(logged(c.logText));
    EXPECT_EQ(PlayMode::DecisionValue, c.mode);
    EXPECT_EQ(getInt(keys::kLevelNoSummer), c.summer);
    EXPECT_EQ(getInt(keys::kLevelNoWinter), c.winter);
    EXPECT_EQ(getInt(keys::kVehicleNumber), c.vehicle);
    EXPECT_TRUE(shown("/Bus" + std::to_string(c.vehicle)));
    if (c.mode == PlayMode::kWinter) {
      EXPECT_EQ(events().back(), "FreeModePlay");
      EXPECT_TRUE(shown("/TimeLap/W" + std::to_string(c.winter)));
    } else {
      EXPECT_EQ(events().back(), "SummerModePlay" + std::to_string(c.summer));
      EXPECT_TRUE(shown("/Levels/Level" + std::to_string(c.summer)));
    }
    for (SceneObject* root : engine().roots()) engine().destroy(root);
    step();
  }
}

TEST_F(StartTest, TutorialRevealsOneControlPerCall) {
  start({.mode = PlayMode::kSummer, .summer = 1});
  // One digit per control, T0 first, so "110" means that only T2 is hidden.
  auto visible = [&] {
    std::string s;
    for (int t = 0; t < 3; ++t) s += shown("/T" + std::to_string(t)) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(visible(), "100");
  EXPECT_TRUE(shown("/Mask") && shown("/Dim"));
  auto* mask = at("/Mask").getComponent<RectTransform>();
  // Start already revealed T0, so the first call moves on to T1, and the mask must take that
  // control's position and its size of 50 by 35.
  for (int t = 1; t <= 2; ++t) {
    gc->Tutorial_Handle();
    EXPECT_EQ(visible(), t == 1 ? "110" : "111");
    EXPECT_TRUE(near(at("/Mask").transform().position(),
                     at("/T" + std::to_string(t)).transform().position()));
    EXPECT_EQ(mask->sizeDelta, at("/T" + std::to_string(t)).getComponent<RectTransform>()->size());
    EXPECT_TRUE(shown("/Mask") && shown("/Dim"));
  }
  gc->Tutorial_Handle();  // after the last control the highlight and the dimmer go
  EXPECT_FALSE(shown("/Mask") || shown("/Dim"));
  EXPECT_EQ(visible(), "111");

  // Only Summer level 1 teaches.
  at("/T2").setActive(false);
  // T2 was just hidden by hand, so if this call revealed it again the result would read "111".
  setInt(keys::kLevelNoSummer, 2);
  gc->Tutorial_Handle();
  EXPECT_EQ(visible(), "110");
}

TEST_F(StartTest, TutorialShowsInEveryModeWhenLevelOneIsSaved) {
  // The level played is a Winter one; the saved Summer level 1 alone brings the tutorial up.
  start({.mode = PlayMode::kWinter, .summer = 1, .winter = 1});
  EXPECT_TRUE(shown("/Mask") && shown("/Dim"));
  EXPECT_FALSE(shown("/T1"));
}

TEST_F(StartTest, SmallOperations) {
  start({.mode = PlayMode::kSummer, .summer = 2});
  Transform& bus = at("/Bus0").transform();
  // Three different angles show that only the roll is cleared while pitch and yaw stay.
  bus.setEulerAngles(Vec3(10, 20, 30));
  call(*gc, "ResetPosition", std::string("/Bus0"));
  EXPECT_TRUE(near(bus.eulerAngles(), Vec3(10, 20, 0)));
  EXPECT_TRUE(near(gc->angles, Vec3(10, 20, 0)));
  // An unknown path still counts as a successful call, since call() asserts success; the miss
  // appears only in the log.
  call(*gc, "ResetPosition", std::string("/Nowhere"));
  EXPECT_TRUE(logged("no object at \"/Nowhere\""));

  // The meter starts visible, so the first call hides it and the second brings it back.
  call(*gc, "changem");
  EXPECT_FALSE(shown("/Meter"));
  call(*gc, "changem");
  EXPECT_TRUE(shown("/Meter"));
  call(*gc, "HornPlay");
  call(*gc, "ControlHandle");
  EXPECT_EQ(engine().timeScale(), 0.0f);

  // Sounds off / on reach every source of an active object, the sound manager's included.
  auto* radio = at("/Radio").getComponent<AudioSource>();
  // Created through the engine because the fixture's make() is private. The source is added before
  // the object is hidden, and it must stay enabled when the sounds go off.
  SceneObject* hidden = engine().createObject("HiddenRadio");
  auto* hiddenSource = hidden->addComponent<AudioSource>();
  hidden->setActive(false);
  gc->AllSoundOff();
  EXPECT_FALSE(radio->enabled());
  EXPECT_FALSE(at("/SoundManager/Music").getComponent<AudioSource>()->enabled());
  EXPECT_TRUE(hiddenSource->enabled());
  EXPECT_GE(gc->tempgameobject.size(), 3u);
  gc->AllSoundON();
  EXPECT_TRUE(radio->enabled());
}

}  // namespace
}  // namespace cl
