/*
 * Pins the saved-key catalogue to literal names, types and defaults, then checks the keys built
 * from numbers and the typed read, write and has helpers. The first two tests look only at
 * constants and strings; the last uses a store in memory, so no engine is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "state/saved_keys.h"

namespace cl {
namespace {

// The catalogue as existing installations hold it: a typo in a name, type or default would
// silently lose a player's progress.
TEST(SavedKeysTest, CatalogueNamesTypesAndDefaults) {
  using Default = std::variant<int, float, std::string>;
  struct Row {
    const char* name;
    Default def;
    std::string keyName;
    Default keyDef;
  };
  // Puts the expected literals beside what the key object really holds. The key is a generic
  // parameter because int, float and string keys are different types.
  auto row = [](const char* name, Default def, const auto& key) {
    Default keyDef;
    // A string key's default becomes a std::string, so that the comparison is by text and lands in
    // the variant's string alternative.
    if constexpr (std::is_same_v<std::decay_t<decltype(key)>, StringKey>)
      keyDef = std::string(key.def);
    else
      keyDef = key.def;
    return Row{name, def, key.name, keyDef};
  };
  using namespace keys;
  // Names are compared character for character, and the literal's type counts too: 0 stands for an
  // int key, 0.0f for a float key.
  const Row rows[] = {
      row("Game_Coins", 0, kGameCoins),
      row("Game_TotalPoints", 0, kGameTotalPoints),
      row("UnlockLevelsSummer", 0, kUnlockLevelsSummer),
      row("UnlockLevelsWinter", 0, kUnlockLevelsWinter),
      row("LevelNoSummer", 0, kLevelNoSummer),
      row("LevelNoWinter", 0, kLevelNoWinter),
      row("VehicleNumber", 0, kVehicleNumber),
      row("FreeMode", 0, kFreeMode),
      row("GameRestart", 0, kGameRestart),
      row("FuelValue", 100.0f, kFuelValue),
      row("FuelValueRestart", 0.0f, kFuelValueRestart),
      row("HealthBarValue", 1.0f, kHealthBarValue),
      row("sound", 0, kSound),
      row("MusicAudio", 0.0f, kMusicAudio),
      row("SfxAudio", 0.0f, kSfxAudio),
      row("SoundVolume", 1.0f, kSoundVolume),
      row("Restart", 1.0f, kRestart),
      row("Index", 0, kIndex),
      row("ControllerSeeting", 0, kControllerSeeting),
      row("RenderScale", 0.0f, kRenderScale),
      row("currentStreak", 0, kCurrentStreak),
      row("lastClaimTime", std::string(), kLastClaimTime),
      row("DailyRewardPending", 0, kDailyRewardPending),
      row("Policy", std::string(), kPolicy),
      row("Currency", 0, kCurrency),
      row("PP", 0, kPP),
      row("DailyReward", std::string(), kDailyReward),
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.keyName, r.name);
    // Variants are equal only if they hold the same alternative, so an int 0 against a float 0.0f
    // fails. This is what checks the key's type.
    EXPECT_EQ(r.keyDef, r.def);
  }
  // These constants are separate from the defaults above: kCurrency defaults to 0, while
  // kCurrencyWritten is 500.
  EXPECT_STREQ(kPolicyWritten, "yes");
  EXPECT_EQ(kCurrencyWritten, 500);
  EXPECT_EQ(kPPWritten, 1);
  EXPECT_STREQ(kDailyRewardWritten, "false");
}

TEST(SavedKeysTest, BuiltKeysAppendDecimalDigitsWithoutSeparator) {
  EXPECT_EQ(keys::vehicleTypeKey(0), "_VehicleType0");
  EXPECT_EQ(keys::vehicleTypeKey(12), "_VehicleType12");
  // The largest 32-bit int shows that all ten digits are kept.
  EXPECT_EQ(keys::vehicleTypeKey(2147483647), "_VehicleType2147483647");
  EXPECT_EQ(keys::vehicleKey(3), "Vehicle3");
  EXPECT_EQ(keys::vehicleKey(10), "Vehicle10");
}

TEST(SavedKeysTest, TypedHelpersUseTheKeyOrTheCallersDefault) {
  auto store = SettingsStore::inMemory();
  EXPECT_EQ(read(*store, keys::kFuelValue), 100.0f);
  // The caller's 0.75 wins over the catalogue's 0.0 while the key is absent.
  EXPECT_EQ(read(*store, keys::kMusicAudio, 0.75f), 0.75f);
  EXPECT_EQ(read(*store, keys::kGameTotalPoints, 42), 42);
  // The read above returned the default without storing it.
  EXPECT_FALSE(has(*store, keys::kFuelValue));
  write(*store, keys::kFuelValue, 37.5f);
  write(*store, keys::kLastClaimTime, "12/23/2024 16:00:00");
  write(*store, keys::kGameCoins, 390);
  EXPECT_EQ(read(*store, keys::kFuelValue), 37.5f);
  EXPECT_EQ(read(*store, keys::kLastClaimTime), "12/23/2024 16:00:00");
  // Once a value is stored, the caller's default of 5 no longer matters.
  EXPECT_EQ(read(*store, keys::kGameCoins, 5), 390);
  EXPECT_TRUE(has(*store, keys::kGameCoins));
}

}  // namespace
}  // namespace cl
