/*
 * Checks fuel drain, refills, repairs and the fuel a level starts with, mostly through one table.
 * For each row, FuelRulesTest writes the settings, loads the level, performs the row's action,
 * runs the clock and compares fuel, coins, panels and time scale; the row's own extra check comes
 * last. Expected values are written as sums of rates and times, so a changed rate shows up as a
 * changed sum. A separate test covers how the coin display is read back as a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/packages/vehicle/race_button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play_scene.h"

namespace cl::test {
namespace {

constexpr int kSummer = PlayMode::kSummer;
constexpr int kWinter = PlayMode::kWinter;
constexpr int kFree = PlayMode::kFree;
// NaN is unequal to every number, itself included, so rows marked with it are recognised by
// std::isnan and not by comparison.
constexpr float kUnchecked = NAN;
// One coin is taken each time more than a second of filling has gathered: 51 steps of 0.02 s.
constexpr int kStepsPerCoin = 51;
// Loading a level runs one frame, which already drains fuel; this is why expected values count 10
// + kFrame seconds and not 10.
constexpr double kFrame = 1.0 / 60.0;

using Check = std::function<void(PlaySceneTest&)>;

// How the level stands afterwards: going on, or stopped behind the complete or failed panel.
enum class End { Playing, Complete, Failed };
constexpr End kPlaying = End::Playing;
constexpr End kComplete = End::Complete;
constexpr End kFailed = End::Failed;

// One row of the table. The checks run in the order before, act, extra, and any of them may be
// empty.
struct FuelCase {
  const char* name;
  int mode;
  int level;
  int coins;
  Check before;  // settings written before the level starts
  Check act;     // after the level's first frame
  // Zero runs no further time, for rows whose action steps the frames itself or that look at the
  // start alone.
  double seconds;
  float fuel;  // startFuel afterwards, to within 0.02
  int coinsAfter;
  End end;
  Check extra = nullptr;
};

Check stored(float fuel) {
  // Captured by value, because the closure is stored in the table and runs long after this
  // function has returned.
  return [fuel](PlaySceneTest& t) { write(t.store(), keys::kFuelValue, fuel); };
}
Check storedHealth(float fuel, float health) {
  return [fuel, health](PlaySceneTest& t) {
    write(t.store(), keys::kFuelValue, fuel);
    write(t.store(), keys::kHealthBarValue, health);
  };
}
Check station(const char* handler, const char* act) {
  return [handler, act](PlaySceneTest& t) {
    std::string error;
    // A failed ASSERT leaves this lambda only; the test body still goes on to its own checks.
    ASSERT_TRUE(callOperation(t.gc(), handler, Arg{std::string(act)}, nullptr, &error)) << error;
  };
}
// "Cash" runs take coins and "ADS" runs take none. The table copies these closures while it is
// being initialised, so they must stay defined above it.
const Check kCashFuel = station("OnFuelFillStation", "Cash");
const Check kFreeFuel = station("OnFuelFillStation", "ADS");
const Check kCashRepair = station("OnDamgeFillStation", "Cash");
const Check kFreeRepair = station("OnDamgeFillStation", "ADS");

float gauge(PlaySceneTest& t) {
  return t.at("/Canvas/Health").getComponent<Image>()->fillAmount();
}

// The run has ended: bus released, controls back, the station loop silent.
const Check kEnded = [](PlaySceneTest& t) {
  EXPECT_FALSE(t.frozen());
  EXPECT_TRUE(t.shown("/Canvas/CanvessTemp"));
  EXPECT_FALSE(t.shown("/Canvas/GearBoxRepair"));
  EXPECT_EQ(t.fuel().runningRoutines(), 0u);
  EXPECT_FALSE(t.at("/SoundManager/Sfx").getComponent<AudioSource>()->isPlaying());
};

// Idling drains 0.125 a second, a held accelerator 0.7, and a station run adds 2 a second while
// the idle drain goes on, a net gain of 1.875. PaidRefill, for example, ends at 50 - 1.252 + 20 =
// 68.748 after 500 steps of 0.02 s, and 500 / 51 cuts to 9 coins, leaving 91.
const FuelCase kCases[] = {
    {"IdleDrain", kSummer, 4, 0, stored(50), nullptr, 10, 50 - 0.125f * (10 + kFrame), 0, kPlaying,
     [](PlaySceneTest& t) {
       EXPECT_EQ(t.fuel().fuelConsumptionRate, 0.125f);
       EXPECT_FLOAT_EQ(read(t.store(), keys::kFuelValue), t.fuel().startFuel);
       // 48.748 is shown as 49, so the text does not simply cut off the fraction.
       EXPECT_EQ(t.text("/Canvas/Fuel"), "49%");
     }},
    {"AcceleratorDrain", kSummer, 4, 0, stored(50),
     [](PlaySceneTest& t) { t.at("/Canvas/Gas").getComponent<RaceButton>()->press(); }, 10,
     50 - 0.125f * kFrame - 0.7f * 10, 0, kPlaying,
     [](PlaySceneTest& t) { EXPECT_EQ(t.fuel().fuelConsumptionRate, 0.7f); }},
    {"PaidRefill", kSummer, 4, 100, stored(50), kCashFuel, 10, 50 - 0.125f * (10 + kFrame) + 2 * 10,
     100 - 500 / kStepsPerCoin, kPlaying,
     [](PlaySceneTest& t) {
       // At about 68.7 the tank is still filling, so the bus stays held, the controls hidden and
       // the loop playing.
       EXPECT_TRUE(t.frozen());
       EXPECT_FALSE(t.shown("/Canvas/CanvessTemp"));
       EXPECT_EQ(t.text("/Canvas/Coins"), std::to_string(100 - 500 / kStepsPerCoin));
       EXPECT_TRUE(t.at("/SoundManager/Sfx").getComponent<AudioSource>()->isPlaying());
     }},
    {"FreeRefillChargesNothing", kSummer, 4, 100, stored(50), kFreeFuel, 10,
     50 - 0.125f * (10 + kFrame) + 2 * 10, 100, kPlaying,
     [](PlaySceneTest& t) { EXPECT_NEAR(t.fuel().cash, 10.0f, 0.05f); }},
    {"FreeRefillStopsAtAFullTank", kSummer, 4, 0, stored(95), kFreeFuel, 5, kUnchecked, 0, kPlaying,
     [](PlaySceneTest& t) {
       kEnded(t);
       // The missing 5 units take about 2.7 s; the idle drain then lowers the fuel for the rest of
       // the 5 s, to about 99.7, hence a lower bound instead of a value.
       EXPECT_GT(t.fuel().startFuel, 99.0f);
     }},
    // 60 % at 1.875 %/s: full after 32 s, 1600 steps.
    {"FuelMissionOfSummerLevelFive", kSummer, 5, 100, stored(80), kCashFuel, 40, 100,
     100 - 1600 / kStepsPerCoin, kComplete,
     [](PlaySceneTest& t) {
       kEnded(t);
       EXPECT_TRUE(t.shown("/Canvas/Loading"));
       // This level starts with 40 units, not the stored 80. The full tank completes it after 31
       // coins and stops the game, so the fuel still reads 100, and the next level is unlocked.
       EXPECT_EQ(read(t.store(), keys::kUnlockLevelsSummer), 6);
       EXPECT_EQ(t.countLines("Check This conditions"), 1);
       EXPECT_EQ(t.countLines("1"), 1);
     }},
    {"FreeRefillNeverWinsTheFuelMission", kSummer, 5, 100, nullptr, kFreeFuel, 40, kUnchecked, 100,
     kPlaying, kEnded},
    {"WinterRefillNeverCompletes", kWinter, 5, 100, stored(70), kCashFuel, 20, kUnchecked,
     100 - 800 / kStepsPerCoin, kPlaying,
     [](PlaySceneTest& t) {
       kEnded(t);
       // 30 units at 1.875 a second take 16 s, or 800 steps and 15 coins. The value the test
       // wrote, 5, must remain.
       EXPECT_EQ(read(t.store(), keys::kUnlockLevelsSummer), 5);
     }},
    // 0.8 of health at 0.02 a second: 40 s, 2000 steps.
    {"RepairMissionOfSummerLevelThree", kSummer, 3, 100, nullptr, kCashRepair, 45, kUnchecked,
     100 - 2000 / kStepsPerCoin, kComplete,
     [](PlaySceneTest& t) {
       kEnded(t);
       // The repair starts from 0.2 and pays 39 coins for its 2000 steps, leaving 61.
       EXPECT_EQ(gauge(t), 1.0f);
       EXPECT_EQ(read(t.store(), keys::kHealthBarValue), 1.0f);
       EXPECT_FALSE(t.shown("/Trucks/Bus0/Cargo"));  // shown at this level's start
       EXPECT_EQ(read(t.store(), keys::kUnlockLevelsSummer), 4);
     }},
    {"FreeRepairNeverWinsTheRepairMission", kSummer, 3, 100, nullptr, kFreeRepair, 45, kUnchecked,
     100, kPlaying,
     [](PlaySceneTest& t) {
       kEnded(t);
       EXPECT_EQ(gauge(t), 1.0f);
       EXPECT_EQ(t.fuel().cash, 0.0f);
       // The full gauge alone does not complete the level, so the cargo that a completed one hides
       // is still there.
       EXPECT_TRUE(t.shown("/Trucks/Bus0/Cargo"));
     }},
    {"FreeModeRepairNeverCompletes", kFree, 3, 100, storedHealth(100, 0.5f), kCashRepair, 30,
     kUnchecked, 100 - 1250 / kStepsPerCoin, kPlaying,
     [](PlaySceneTest& t) {
       kEnded(t);
       // Half the gauge takes 25 s, or 1250 steps: 24 coins, with 76 left.
       EXPECT_EQ(gauge(t), 1.0f);
     }},
    {"RepairWhileCoinsLast", kSummer, 4, 2, storedHealth(100, 0.5f), kCashRepair, 5, kUnchecked, 0,
     kPlaying,
     [](PlaySceneTest& t) {
       kEnded(t);
       // Two coins pay for 102 steps of 0.0004 each, so the gauge stops at 0.5408.
       EXPECT_NEAR(gauge(t), 0.5f + 0.02f * 0.02f * (2 * kStepsPerCoin), 1e-4f);
     }},
    {"CoinsRunOutDuringARefill", kSummer, 4, 3, stored(10), kCashFuel, 10,
     10 - 0.125f * (10 + kFrame) + 2 * 0.02f * (3 * kStepsPerCoin), 0, kPlaying,
     [](PlaySceneTest& t) {
       // Three coins pay for 153 steps, or 3.06 s and 6.12 units; the run ends there by itself and
       // no message panel opens.
       kEnded(t);
       EXPECT_FALSE(t.shown("/Canvas/MessagePannel"));
     }},
    {"RefillWithExactlyOneCoin", kSummer, 4, 1, stored(10), kCashFuel, 10,
     10 - 0.125f * (10 + kFrame) + 2 * 0.02f * kStepsPerCoin, 0, kPlaying, kEnded},
    {"FinalFullStepChargesNothing", kSummer, 4, 10, stored(50),
     [](PlaySceneTest& t) {
       // One step adds 0.04, so the first step fills the tank. With 1.5 gathered a coin is already
       // due, yet the step that ends the run must not take it.
       t.fuel().startFuel = 99.99f;
       t.fuel().cash = 1.5f;
       kCashFuel(t);
     },
     0.1, 100 - 0.125f * 0.1f, 10, kPlaying,
     [](PlaySceneTest& t) {
       kEnded(t);
       EXPECT_GT(t.fuel().cash, 1.5f);  // kept for the next run
     }},
    {"RefillFuelWith199Coins", kSummer, 4, 199, stored(30),
     [](PlaySceneTest& t) { t.fuel().RefillFuel(); }, 0.5, 30 - 0.125f * (0.5 + kFrame), 199,
     kPlaying, [](PlaySceneTest& t) { EXPECT_EQ(t.text("/Canvas/Coins"), "199"); }},
    // The display drops by 4 on 51 frames from the start's "200", then shows the balance.
    {"RefillFuelWith200Coins", kSummer, 4, 200, stored(30),
     [](PlaySceneTest& t) {
       t.fuel().RefillFuel();
       // The fuel jumps to full at once; only the coin display counts down over the following
       // frames.
       EXPECT_EQ(t.fuel().startFuel, 100.0f);
       t.step();
       EXPECT_EQ(t.text("/Canvas/Coins"), "196");
       t.step(50);
       // 51 drops of 4 make 204, so the display passes below zero before the next frame replaces
       // it with the true balance. Together the steps here run 51 + 1 frames, the 52 in the
       // expected fuel.
       EXPECT_EQ(t.text("/Canvas/Coins"), "-4");
       t.step();
       EXPECT_EQ(t.text("/Canvas/Coins"), "0");
       EXPECT_EQ(t.fuel().TempPrice, 0);
     },
     0, 100 - 0.125f * 52 * kFrame, 0, kPlaying},
    {"CountDownFromADisplayThatIsNoNumber", kSummer, 4, 300, stored(30),
     [](PlaySceneTest& t) {
       t.at("/Canvas/Coins").getComponent<Text>()->setText("lots");
       t.fuel().RefillFuel();
       t.step();
       // Text that is no number counts as 0, so the first drop shows -4, while the stored balance
       // still pays the full 200 out of 300.
       EXPECT_EQ(t.text("/Canvas/Coins"), "-4");
     },
     0, kUnchecked, 100, kPlaying},
    {"RestartMarkTakesTheRestartFuel", kSummer, 4, 0,
     [](PlaySceneTest& t) {
       write(t.store(), keys::kGameRestart, 1);
       // The two stored fuels differ so that the result shows which was used: 33 from the restart
       // value, not 80.
       write(t.store(), keys::kFuelValueRestart, 33.0f);
       write(t.store(), keys::kFuelValue, 80.0f);
     },
     nullptr, 0, 33 - 0.125f * kFrame, 0, kPlaying,
     [](PlaySceneTest& t) {
       EXPECT_EQ(t.countLines("Yes"), 1);
       // The mark has been used up and now holds 2.
       EXPECT_EQ(read(t.store(), keys::kGameRestart), 2);
       EXPECT_EQ(read(t.store(), keys::kFuelValueRestart), 33.0f);
     }},
    {"RestartFuelAbsentFailsOnTheFirstRefresh", kSummer, 4, 0,
     [](PlaySceneTest& t) { write(t.store(), keys::kGameRestart, 1); }, nullptr, 1, kUnchecked, 0,
     kFailed,
     [](PlaySceneTest& t) {
       EXPECT_LE(t.fuel().startFuel, 0.0f);
       EXPECT_TRUE(t.fuel().IsFuelEnded);
       // The saved fuel is put back to 100 although the run ended empty.
       EXPECT_EQ(read(t.store(), keys::kFuelValue), 100.0f);
       EXPECT_EQ(read(t.store(), keys::kFuelValueRestart), 0.0f);
       // An absent key also reads as 0, so only hasKey shows that the value was really written.
       EXPECT_TRUE(t.store().hasKey(keys::kFuelValueRestart.name));
       EXPECT_EQ(t.text("/Canvas/Fuel"), "0%");
     }},
    {"NoRestartMarkTakesTheSavedFuel", kSummer, 4, 0, stored(80), nullptr, 0, 80 - 0.125f * kFrame,
     0, kPlaying,
     [](PlaySceneTest& t) {
       EXPECT_EQ(t.countLines("No"), 1);
       EXPECT_EQ(read(t.store(), keys::kGameRestart), 2);
       // The starting fuel is also kept as the restart fuel, ready for a restart of this level.
       EXPECT_EQ(read(t.store(), keys::kFuelValueRestart), 80.0f);
       EXPECT_EQ(t.text("/Canvas/Fuel"), "80%");
     }},
    {"SummerLevelFiveStartsAtFortyAndKeepsTheMark", kSummer, 5, 0,
     [](PlaySceneTest& t) {
       write(t.store(), keys::kGameRestart, 1);
       write(t.store(), keys::kFuelValue, 80.0f);
     },
     nullptr, 0, 40 - 0.125f * kFrame, 0, kPlaying,
     [](PlaySceneTest& t) {
       // This level starts at 40 whatever is stored, so the mark is not consumed, but the restart
       // fuel is still written.
       EXPECT_EQ(read(t.store(), keys::kGameRestart), 1);
       EXPECT_EQ(read(t.store(), keys::kFuelValueRestart), 40.0f);
     }},
    {"WinterLevelFiveTakesTheSavedFuel", kWinter, 5, 0, stored(80), nullptr, 0,
     80 - 0.125f * kFrame, 0, kPlaying},
    {"StartFuelCappedAtTheTank", kSummer, 4, 0, stored(150), nullptr, 0, 100 - 0.125f * kFrame, 0,
     kPlaying, [](PlaySceneTest& t) { EXPECT_EQ(t.countLines("100"), 1); }},
    {"EmptyTankFailsOnceThenBuyFuelRefills", kSummer, 4, 0, stored(0.05f), nullptr, 1, kUnchecked,
     0, kFailed,
     [](PlaySceneTest& t) {
       // 0.05 units last 0.4 s at the idle rate, well inside the one second run.
       EXPECT_TRUE(t.fuel().IsFuelEnded);
       EXPECT_EQ(read(t.store(), keys::kFuelValue), 100.0f);
       t.fuel().BuyFuel();
       EXPECT_EQ(t.fuel().startFuel, 100.0f);
       EXPECT_FALSE(t.fuel().IsFuelEnded);
     }},
    {"StationVolumesShowTheirPanels", kSummer, 4, 0, stored(50),
     [](PlaySceneTest& t) {
       t.enter("/Stations/Gas");
       EXPECT_TRUE(t.shown("/Canvas/FuelFillPannel"));
       t.leave("/Stations/Gas");
       EXPECT_FALSE(t.shown("/Canvas/FuelFillPannel"));
       t.enter("/Stations/Repair");
       EXPECT_TRUE(t.shown("/Canvas/DamgeFillPannel"));
       t.leave("/Stations/Repair");
       EXPECT_FALSE(t.shown("/Canvas/DamgeFillPannel"));
       t.enter("/Stations/Pump");
       t.leave("/Stations/Pump");
       // Unlike the two panels, the pump stays shown once the bus has left its volume.
       EXPECT_TRUE(t.shown("/Pump"));
       t.enter(t.levelPath(4) + "/CheckPoint");  // not a station
       EXPECT_FALSE(t.shown("/Canvas/FuelFillPannel"));
       EXPECT_FALSE(t.shown("/Canvas/DamgeFillPannel"));
     },
     0, kUnchecked, 0, kPlaying},
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const FuelCase& c, std::ostream* os) {
  *os << c.name;
}

class FuelRulesTest : public PlaySceneTest, public ::testing::WithParamInterface<FuelCase> {};

TEST_P(FuelRulesTest, Applies) {
  const FuelCase& c = GetParam();
  // The level under test is the highest one unlocked, so completing it is visible as one more.
  write(store(), keys::kUnlockLevelsSummer, c.level);
  setCoins(c.coins);
  // Must precede the load, because the level reads these settings as it starts.
  if (c.before) c.before(*this);
  loadLevel(c.mode, c.level);
  if (c.act) c.act(*this);
  if (c.seconds > 0) advance(c.seconds);
  if (!std::isnan(c.fuel)) {
    EXPECT_NEAR(fuel().startFuel, c.fuel, 0.02f);
  }
  EXPECT_EQ(coins(), c.coinsAfter);
  EXPECT_EQ(shown("/Canvas/CompletePannel"), c.end == kComplete);
  EXPECT_EQ(shown("/Canvas/FailedPannel"), c.end == kFailed);
  // Both panels stop the game, so a time scale of 1 also proves that neither ending was reached.
  EXPECT_EQ(engine().timeScale(), c.end == kPlaying ? 1.0f : 0.0f);
  if (c.extra) c.extra(*this);
}

// The row names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fuel, FuelRulesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FuelSystemCoins, DisplayReadsAsAWholeNumberOrZero) {
  // Blanks around the number and a sign are accepted. Anything left over, as in "12abc" or "1.5",
  // makes the whole text 0, and so does a number too large for an int.
  const std::pair<const char*, int> cases[] = {{"1000", 1000}, {"-4", -4},   {" 12 ", 12},
                                               {"+7", 7},      {"12abc", 0}, {"", 0},
                                               {"abc", 0},     {"1.5", 0},   {"99999999999", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(FuelSystem::parseCoins(text), value) << text;
}

}  // namespace
}  // namespace cl::test
