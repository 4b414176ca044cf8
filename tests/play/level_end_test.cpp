/*
 * Plays the ways a level can end and checks what the player and the saved state are left with:
 * panels, frozen bus, time scale, sent events, unlocked levels. The fixture starts a level from
 * saved values; the tests then call trigger and collision handlers directly, or move game time on
 * with advance(), and look at the result. LevelFailedScript::flag runs through many of them: it is
 * true while the level is open, and the failures by road, water and countdown clear it. The
 * countdown, checkpoints, result panels and stations have tests of their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/collision.h"
#include "play/complete_analytics.h"
#include "play/complete_animation.h"
#include "play/fail_analytics.h"
#include "play/level_complete_script.h"
#include "play/level_failed_script.h"
#include "play/water_collision.h"
#include "play_fixture.h"
#include "state/play_mode.h"

namespace cl {
namespace {

using test::PlayTest;

class LevelEndTest : public PlayTest {
 protected:
  // The finish and water handlers are given this collider as the one that entered, so it stands
  // for the player.
  Collider& busCollider() { return *at("/Bus0").getComponent<BoxCollider>(); }
  // A finish, a road-fail watcher on the bus and a water volume, as a level places them.
  void placeEndVolumes() {
    SceneObject* finish = engine().createObject("Finish");
    finish->setTag("Finish");
    finish->addComponent<BoxCollider>()->isTrigger = true;
    finish->addComponent<LevelCompleteScript>();
    at("/Bus0").addComponent<LevelFailedScript>();
    SceneObject* water = engine().createObject("WaterVolume");
    water->addComponent<BoxCollider>()->isTrigger = true;
    water->addComponent<WaterCollision>();
    // RoadFailed and Kerb are built alike and differ in name alone, which is what lets
    // FirstOutcomeWins show that the name decides whether a hit fails the level.
    engine().createObject("RoadFailed")->addComponent<BoxCollider>();
    engine().createObject("Kerb")->addComponent<BoxCollider>();
    step();
  }
  // Hands the bus's watcher a collision made by hand, so no physics contact is needed.
  // placeEndVolumes() must have run first, as it adds the watcher and the named objects.
  void hit(const std::string& name) {
    Collision c;
    c.object = &at("/" + name);
    c.collider = c.object->getComponent<Collider>();
    at("/Bus0").getComponent<LevelFailedScript>()->onCollision(c);
  }
};

TEST_F(LevelEndTest, EveryEndCondition) {
  struct Case {
    const char* name;
    PlayTest::Saved saved;
    int unlocked;  // "UnlockLevelsSummer"/"UnlockLevelsWinter" before, of the mode's set
    std::function<void()> trigger;
    // In game seconds from the trigger. A `before` of -1 skips the waiting, and the outcome is
    // checked right after the trigger; `after` is then unused.
    double before, after;  // nothing visible yet at `before`, the outcome at `after`
    bool failed, complete, timeup, frozen;
    float timeScale;
    std::vector<std::string> events;  // sent besides the start event
    int unlockedAfter;
    // The expected LevelFailedScript::flag afterwards. A finish and the passenger thrown out leave
    // it true.
    bool levelOpen;
  };
  auto finish = [this] {
    at("/Finish").getComponent<LevelCompleteScript>()->onTriggerEnter(busCollider());
  };
  auto road = [this] { hit("RoadFailed"); };
  auto water = [this] {
    at("/WaterVolume").getComponent<WaterCollision>()->onTriggerEnter(busCollider());
  };
  // Two seconds on the clock are two ticks, so time runs out at about 2 s, between the two checks
  // at 0.9 and 2.1.
  auto expire = [this] {
    gc->timerobj->Minutes = 0;
    gc->timerobj->Seconds = 2;
  };
  auto out = [this] { gc->PassangerOut(); };
  // A finish unlocks one more level when the highest open one was played, so Summer 3 of 3 gives
  // 4, while replaying 2 of 3 leaves 3. Summer stops at 15, Winter goes on from 12 to 13, and free
  // mode unlocks nothing. A road failure shows after about 2 s with time still running; water
  // shows after about 1 s and stops time. The water event depends on the mode, and Winter sends
  // none.
  const Case cases[] = {
      {"finish, Summer, highest level",
       {.mode = 0, .summer = 3},
       3,
       finish,
       -1,
       0,
       false,
       true,
       false,
       false,
       1,
       {},
       4,
       true},
      {"finish, Summer 15 stays",
       {.mode = 0, .summer = 15, .summerLevels = 15},
       15,
       finish,
       -1,
       0,
       false,
       true,
       false,
       false,
       1,
       {},
       15,
       true},
      {"finish, Summer replay",
       {.mode = 0, .summer = 2},
       3,
       finish,
       -1,
       0,
       false,
       true,
       false,
       false,
       1,
       {},
       3,
       true},
      {"finish, Winter beyond 10",
       {.mode = 1, .winter = 12, .winterLevels = 12},
       12,
       finish,
       -1,
       0,
       false,
       true,
       false,
       true,
       1,
       {},
       13,
       true},
      {"finish, free mode",
       {.mode = 2, .summer = 0},
       0,
       finish,
       -1,
       0,
       false,
       true,
       false,
       false,
       1,
       {},
       0,
       true},
      {"road fail",
       {.mode = 0, .summer = 2},
       0,
       road,
       1.9,
       2.1,
       true,
       false,
       false,
       true,
       1,
       {},
       0,
       false},
      {"water, Summer",
       {.mode = 0, .summer = 2},
       0,
       water,
       0.9,
       1.1,
       true,
       false,
       false,
       true,
       0,
       {"FailummerLevel2"},
       0,
       false},
      {"water, free mode",
       {.mode = 2, .summer = 0},
       0,
       water,
       0.9,
       1.1,
       true,
       false,
       false,
       true,
       0,
       {"Fail0"},
       0,
       false},
      {"water, Winter",
       {.mode = 1, .winter = 1},
       0,
       water,
       0.9,
       1.1,
       true,
       false,
       false,
       true,
       0,
       {},
       0,
       false},
      {"countdown runs out",
       {.mode = 1, .winter = 1},
       0,
       expire,
       0.9,
       2.1,
       false,
       false,
       true,
       true,
       1,
       {},
       0,
       false},
      {"passenger out",
       {.mode = 0, .summer = 3},
       0,
       out,
       -1,
       0,
       true,
       false,
       false,
       true,
       0,
       {"FailummerLevel3"},
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newRun();
    // Free mode has no count of its own here, so its cases watch the Summer one to see that it
    // stays put.
    const IntKey& unlockKey =
        c.saved.mode == 1 ? keys::kUnlockLevelsWinter : keys::kUnlockLevelsSummer;
    setInt(unlockKey, c.unlocked);
    start(c.saved);
    placeEndVolumes();
    // The flag belongs to the class, not to an object, so this shows that a new start opens the
    // level again after a case that closed it.
    EXPECT_TRUE(LevelFailedScript::flag);
    // Events up to here, the start event among them, are left out of the comparison below.
    const std::size_t before = events().size();
    auto* radio = at("/Radio").getComponent<AudioSource>();
    c.trigger();
    if (c.before > 0) {
      advance(c.before);
      EXPECT_FALSE(shown("/Failed") || shown("/Complete") || shown("/TimeUp"));
      EXPECT_TRUE(radio->enabled());
      // Both waits add up to `after`: for the road failure 1.9 s and then 0.2 s, which brackets
      // the delay.
      advance(c.after - c.before);
    }
    EXPECT_EQ(shown("/Failed"), c.failed);
    EXPECT_EQ(shown("/Complete"), c.complete);
    EXPECT_EQ(shown("/TimeUp"), c.timeup);
    EXPECT_EQ(frozen(), c.frozen);
    EXPECT_EQ(engine().timeScale(), c.timeScale);
    const std::vector<std::string> all = events();
    std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(sent, c.events);
    EXPECT_EQ(getInt(unlockKey), c.unlockedAfter);
    EXPECT_EQ(static_cast<bool>(LevelFailedScript::flag), c.levelOpen);
    // Every outcome but the passenger thrown out switches the sounds off.
    EXPECT_EQ(radio->enabled(), std::string(c.name) == "passenger out");
  }
}

TEST_F(LevelEndTest, FirstOutcomeWins) {
  start({.mode = PlayMode::kSummer, .summer = 2});
  placeEndVolumes();
  hit("Kerb");  // not a failing surface
  EXPECT_TRUE(LevelFailedScript::flag);
  hit("RoadFailed");
  at("/WaterVolume").getComponent<WaterCollision>()->onTriggerEnter(busCollider());
  // Long enough for the road's delay of about 2 s and the water's of about 1 s, so a water failure
  // that had been accepted would have shown by now.
  advance(2.5);
  EXPECT_TRUE(shown("/Failed"));
  EXPECT_EQ(engine().timeScale(), 1.0f);  // the water failure, which stops time, never ran
  EXPECT_EQ(played("water_splash"), 0);

  // The finish works once and only for the player.
  auto* finish = at("/Finish").getComponent<LevelCompleteScript>();
  SceneObject* car = engine().createObject("Car");
  finish->onTriggerEnter(*car->addComponent<BoxCollider>());
  EXPECT_FALSE(shown("/Complete"));
  finish->onTriggerEnter(busCollider());
  EXPECT_TRUE(shown("/Complete"));
  EXPECT_FALSE(finish->flag);
}

TEST_F(LevelEndTest, CountdownTicksOncePerSecondAcrossPauses) {
  start({.mode = PlayMode::kWinter, .winter = 1});
  TimeCounter& timer = *gc->timerobj;
  auto text = [&] { return at("/TimerText").getComponent<Text>()->text; };
  EXPECT_EQ(text(), "3:00");
  advance(1.01);
  EXPECT_EQ(text(), "2:59");
  // Pausing stops game time, so a round adds 0.1 s and not 0.4. A resume must pick up the tick
  // already pending: a second chain would count twice a second, and a restarted one would lose the
  // part of a second already passed. In all 1.01 + 0.5 + 19 = 20.51 s give 20 ticks, from 3:00 to
  // 2:40.
  for (int i = 0; i < 5; ++i) {
    gc->GenericFuntctionGameController("Pause");
    advance(0.3);
    gc->GenericFuntctionGameController("Resume");
    advance(0.1);
  }
  EXPECT_TRUE(timer.tickPending());
  advance(19.0);  // 20.5 s of game time in all: 20 ticks
  EXPECT_EQ(text(), "2:40");
  timer.StartTime();  // already ticking: nothing added
  timer.StartTime();
  advance(10.0);
  EXPECT_EQ(text(), "2:30");

  // The finish clears check: the next tick ends the chain, and resume starts it again.
  timer.check = false;
  advance(3.0);
  EXPECT_FALSE(timer.tickPending());
  EXPECT_EQ(text(), "2:30");
  // Setting check alone starts nothing; StartTime() does, and its first tick comes a full second
  // later. So 0.95 s still shows 2:30 and 1.05 s shows 2:29.
  timer.check = true;
  timer.StartTime();
  advance(0.95);
  EXPECT_EQ(text(), "2:30");
  advance(0.1);
  EXPECT_EQ(text(), "2:29");
}

TEST_F(LevelEndTest, CountdownExpiresOnceAtZero) {
  start({.mode = PlayMode::kWinter, .winter = 1});
  TimeCounter& timer = *gc->timerobj;
  // Three minutes are 180 ticks; the extra half second leaves room for the last one without
  // reaching another.
  advance(180.5);
  EXPECT_TRUE(shown("/TimeUp"));
  EXPECT_EQ(at("/TimerText").getComponent<Text>()->text, "0:00");
  EXPECT_FALSE(timer.tickPending());
  EXPECT_FALSE(LevelFailedScript::flag);
  advance(5.0);
  EXPECT_EQ(timer.Minutes, 0.0f);
  EXPECT_EQ(timer.Seconds, 0.0f);
  EXPECT_FALSE(shown("/Failed"));
  // Pausing and resuming an expired countdown starts no further tick.
  gc->GenericFuntctionGameController("Pause");
  gc->GenericFuntctionGameController("Resume");
  EXPECT_FALSE(timer.tickPending());
  advance(3.0);
  EXPECT_EQ(at("/TimerText").getComponent<Text>()->text, "0:00");
  // Even a direct call at zero must leave the display alone and not go below it.
  timer.CountDown();
  EXPECT_EQ(at("/TimerText").getComponent<Text>()->text, "0:00");
  step();
  EXPECT_EQ(at("/TimerText").getComponent<Text>()->text, "0:00");
}

TEST_F(LevelEndTest, CountdownDisplay) {
  struct Case {
    float minutes, seconds;
    const char* text;
  };
  // A whole 9 gets a leading zero but 9.5 does not, and 60 seconds are not carried into the
  // minutes. The third argument leaves no trace in these results.
  const Case cases[] = {{4, 5, "4:05"},  {3, 30, "3:30"}, {0, 0, "0:00"},    {0, 9, "0:09"},
                        {0, 10, "0:10"}, {5, 60, "5:60"}, {1, 9.5f, "1:9.5"}};
  for (const Case& c : cases) EXPECT_EQ(TimeCounter::display(c.minutes, c.seconds, "x"), c.text);

  start({.mode = PlayMode::kWinter, .winter = 1});
  TimeCounter& timer = *gc->timerobj;
  // Each call takes one from its own field with no borrowing, so 3:00 becomes 2 minutes and -1
  // seconds.
  timer.MinusMinute();
  timer.MinusSeconds();
  EXPECT_EQ(timer.Minutes, 2.0f);
  EXPECT_EQ(timer.Seconds, -1.0f);
  timer.StopTimer();
  EXPECT_EQ(timer.Minutes + timer.Seconds, 0.0f);
}

TEST_F(LevelEndTest, CheckpointChainShowsOneMarkerAtATime) {
  start({.mode = PlayMode::kSummer, .summer = 1});
  const std::string level = "/Levels/Level1/";
  auto markers = [&] {
    std::string s;
    for (int m = 0; m < 3; ++m) s += shown(level + "M" + std::to_string(m)) ? '1' : '0';
    return s;
  };
  EXPECT_FALSE(shown(level + "Pump"));  // activePump on this level
  EXPECT_EQ(markers(), "100");
  // A call hides the current marker and shows the next. The third leaves none visible, and the
  // fourth finds no checkpoint left, so the counter stays at 3.
  for (const char* expected : {"010", "001", "000", "000"}) {
    gc->CheckPointFunct();
    EXPECT_EQ(markers(), expected);
  }
  EXPECT_EQ(gc->currentCheckPoint, 3);  // the call past the end changes nothing
}

TEST_F(LevelEndTest, PanelsReportTheOutcome) {
  // The Summer values are 4 and the Winter level is 1, so the 4 in the events comes from the
  // Summer side although the mode is Winter.
  start({.mode = PlayMode::kWinter, .summer = 4, .winter = 1, .summerLevels = 4});
  at("/Complete").addComponent<CompleteAnalytics>();
  at("/Failed").addComponent<FailAnalytics>();
  at("/Complete").setActive(true);
  at("/Failed").setActive(true);
  // Hiding and showing the panel again sends a second event, because the report goes out on each
  // activation and not once per level.
  at("/Failed").setActive(false);
  at("/Failed").setActive(true);
  const std::vector<std::string> all = events();
  const std::vector<std::string> tail(all.end() - 3, all.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Level Complete4", "Level Fail 4", "Level Fail 4"}));

  SceneObject* panel = engine().createObject("NextPopUp");
  auto* animator = panel->addComponent<Animator>();
  animator->setController(engine().assets().load<AnimatorController>("CompletePanel"));
  auto* pop = panel->addComponent<CompleteAnimation>();
  step();
  call(*pop, "Play_Animation");
  EXPECT_EQ(animator->currentState(), "NextPopUp_Anm");
}

TEST_F(LevelEndTest, StationPanelsWithoutCoins) {
  struct Case {
    const char* station;
    const char* act;
    bool message, controls, frozen, repairPanel;
  };
  // Without coins, "Cash" brings up the message and releases the bus, "ADS" hides the controls and
  // keeps it frozen, and any other word keeps both as they were. The repair station closes its
  // panel in all three cases, while the fuel station leaves that panel alone.
  const Case cases[] = {
      {"fuel", "Cash", true, true, false, true},    {"fuel", "ADS", false, false, true, true},
      {"fuel", "Other", false, true, true, true},   {"repair", "Cash", true, true, false, false},
      {"repair", "ADS", false, false, true, false}, {"repair", "Other", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " " + c.act);
    newRun();
    start({.mode = PlayMode::kSummer, .summer = 2});
    setInt(keys::kGameCoins, 0);
    // Controls, repair panel and frozen bus are all switched on first, so that a false in the
    // table can come only from the station's handler.
    at("/Controls").setActive(true);
    at("/DamgeFill").setActive(true);
    GameController::freeze(gc->selectedVehicle());
    if (std::string(c.station) == "fuel")
      gc->OnFuelFillStation(c.act);
    else
      gc->OnDamgeFillStation(c.act);
    EXPECT_EQ(shown("/Message"), c.message);
    if (c.message) {
      EXPECT_EQ(at("/Message/MessageText").getComponent<Auto_Typing>()->S, "Not Enough Coins");
    }
    EXPECT_EQ(shown("/Controls"), c.controls);
    EXPECT_EQ(frozen(), c.frozen);
    EXPECT_EQ(shown("/DamgeFill"), c.repairPanel);
  }
}

}  // namespace
}  // namespace cl
