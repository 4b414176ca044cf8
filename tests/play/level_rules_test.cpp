/*
 * Plays level ends through the two scripts that handle them and checks how far the saved unlock
 * number moves, then probes the range of Winter levels that have a countdown. The scripts read and
 * write only through the saved keys here, so each row sets the level and unlock keys, calls one
 * end and reads the unlock key back.
 */
#include <gtest/gtest.h>

#include "play/level_complete_script.h"
#include "play/mission_handler.h"
#include "play_fixture.h"
#include "state/level_rules.h"

namespace cl {
namespace {

using test::PlayTest;

class LevelRulesTest : public PlayTest {};

// Each unlock rule just below and at its last level, for the mission ends and the finish.
TEST_F(LevelRulesTest, UnlockLimitsHoldAtTheirBounds) {
  enum class End { Mission, Finish };
  struct Case {
    End end;
    bool summer;
    int level, unlocked, after;
  };
  // Mission ends stop unlocking at 20 for Summer and at 10 for Winter. Summer 18 of 19 stays at
  // 19, because replaying a level below the newest one opens nothing.
  const Case cases[] = {
      {End::Mission, true, 19, 19, 20},  {End::Mission, true, 20, 20, 20},
      {End::Mission, true, 18, 19, 19},  {End::Mission, false, 9, 9, 10},
      {End::Mission, false, 10, 10, 10}, {End::Finish, true, 14, 14, 15},
      {End::Finish, true, 15, 15, 15},   {End::Finish, true, 19, 19, 20},
      {End::Finish, false, 10, 10, 11},  {End::Finish, false, 14, 14, 15},
      {End::Finish, false, 15, 15, 15},
  };
  SceneObject* host = engine().createObject("Rules");
  auto* mission = host->addComponent<MissionHandler>();
  auto* finish = host->addComponent<LevelCompleteScript>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.end == End::Mission ? "mission " : "finish ") +
                 (c.summer ? "Summer " : "Winter ") + std::to_string(c.level) + " of " +
                 std::to_string(c.unlocked));
    const IntKey& level = c.summer ? keys::kLevelNoSummer : keys::kLevelNoWinter;
    const IntKey& unlocked = c.summer ? keys::kUnlockLevelsSummer : keys::kUnlockLevelsWinter;
    // One host object serves all rows, so both keys must be written before each call or the
    // previous row's result would leak in.
    setInt(level, c.level);
    setInt(unlocked, c.unlocked);
    if (c.end == End::Mission)
      c.summer ? mission->LevelCompleteSummer() : mission->LevelCompleteWinter();
    else
      c.summer ? finish->LevelCompleteSummer() : finish->LevelCompleteWinter();
    EXPECT_EQ(getInt(unlocked), c.after);
  }
}

// Levels run from 1 to kFinishLastLevel inclusive; the number on either side of that range must be
// refused.
TEST_F(LevelRulesTest, WinterCountdownCoversEveryWinterLevel) {
  int minutes = 0, seconds = 0;
  EXPECT_FALSE(level_rules::winterCountdown(0, minutes, seconds));
  for (int level = 1; level <= level_rules::kFinishLastLevel; ++level)
    EXPECT_TRUE(level_rules::winterCountdown(level, minutes, seconds)) << level;
  EXPECT_FALSE(level_rules::winterCountdown(level_rules::kFinishLastLevel + 1, minutes, seconds));
}

}  // namespace
}  // namespace cl
