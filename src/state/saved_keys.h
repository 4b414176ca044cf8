#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "platform/store/settings_store.h"

namespace cl {

// Every key the game keeps in the settings store, with its type and the default a read takes.
// Names, types and defaults are what existing installations hold: never rename or retype one.
// Booleans are the ints 0 and 1; dates are text.
struct IntKey {
  const char* name;
  int def;
};
struct FloatKey {
  const char* name;
  float def;
};
struct StringKey {
  const char* name;
  const char* def;
};

namespace keys {

// Economy
inline constexpr IntKey kGameCoins{"Game_Coins", 0};  // the coin holder reads with its balance
inline constexpr IntKey kGameTotalPoints{"Game_TotalPoints", 0};  // read with the in-memory value

// Progress and selection
inline constexpr IntKey kUnlockLevelsSummer{"UnlockLevelsSummer", 0};
inline constexpr IntKey kUnlockLevelsWinter{"UnlockLevelsWinter", 0};
inline constexpr IntKey kLevelNoSummer{"LevelNoSummer", 0};
inline constexpr IntKey kLevelNoWinter{"LevelNoWinter", 0};
inline constexpr IntKey kVehicleNumber{"VehicleNumber", 0};
inline constexpr IntKey kFreeMode{"FreeMode", 0};        // never written: always 0
inline constexpr IntKey kGameRestart{"GameRestart", 0};  // 1 restarted from pause, 2 consumed

// Vehicle condition
inline constexpr FloatKey kFuelValue{"FuelValue", 100.0f};
inline constexpr FloatKey kFuelValueRestart{"FuelValueRestart", 0.0f};
inline constexpr FloatKey kHealthBarValue{"HealthBarValue", 1.0f};

// Vehicles: keys built from a number (see vehicleTypeKey and vehicleKey below).
inline constexpr std::string_view kVehicleTypePrefix = "_VehicleType";  // int, default: price
inline constexpr std::string_view kVehiclePrefix = "Vehicle";           // int, never read

// Audio and controls
inline constexpr IntKey kSound{"sound", 0};  // 0 menu music on, 1 off
// Named after the audio-settings behaviour's mixer parameters; these are their default names.
// Read with the slider's current value as default.
inline constexpr FloatKey kMusicAudio{"MusicAudio", 0.0f};
inline constexpr FloatKey kSfxAudio{"SfxAudio", 0.0f};
inline constexpr FloatKey kSoundVolume{"SoundVolume", 1.0f};
inline constexpr FloatKey kRestart{"Restart", 1.0f};
inline constexpr IntKey kIndex{"Index", 0};                          // created as 0 when absent
inline constexpr IntKey kControllerSeeting{"ControllerSeeting", 0};  // 0 buttons, 2 wheel

// Graphics: the 3D view's share of the window's resolution; 0 follows the frame times.
inline constexpr FloatKey kRenderScale{"RenderScale", 0.0f};

// Daily reward
inline constexpr IntKey kCurrentStreak{"currentStreak", 0};
// ISO-8601 UTC text ("2026-12-24T15:04:05Z"); empty: never claimed.
inline constexpr StringKey kLastClaimTime{"lastClaimTime", ""};
// Ours: coins of a claim not yet added to the balance, saved with the claim so that a claim
// whose counting delay is cut short (the menu left, the game killed) still pays.
inline constexpr IntKey kDailyRewardPending{"DailyRewardPending", 0};

// Markers written and never read, with the value each is written with.
inline constexpr StringKey kPolicy{"Policy", ""};
inline constexpr const char* kPolicyWritten = "yes";
inline constexpr IntKey kCurrency{"Currency", 0};
inline constexpr int kCurrencyWritten = 500;  // not the coin balance
inline constexpr IntKey kPP{"PP", 0};
inline constexpr int kPPWritten = 1;
inline constexpr StringKey kDailyReward{"DailyReward", ""};
inline constexpr const char* kDailyRewardWritten = "false";

namespace detail {
inline std::string withNumber(std::string_view prefix, int number) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  std::string key(prefix);
  key.append(digits, end);
  return key;
}
}  // namespace detail

// "_VehicleType" + the vehicle's ID in decimal, no separator: its remaining price (0 owned).
inline std::string vehicleTypeKey(int id) {
  return detail::withNumber(kVehicleTypePrefix, id);
}
// "Vehicle" + list index in decimal, no separator: a copy of that vehicle's price.
inline std::string vehicleKey(int index) {
  return detail::withNumber(kVehiclePrefix, index);
}

}  // namespace keys

// Typed access. The two-argument reads take the key's default; the three-argument ones take
// the caller's (an in-memory value, a slider's position, a configured price).
inline int read(const SettingsStore& s, const IntKey& k) {
  return s.getInt(k.name, k.def);
}
inline int read(const SettingsStore& s, const IntKey& k, int def) {
  return s.getInt(k.name, def);
}
inline float read(const SettingsStore& s, const FloatKey& k) {
  return s.getFloat(k.name, k.def);
}
inline float read(const SettingsStore& s, const FloatKey& k, float def) {
  return s.getFloat(k.name, def);
}
inline std::string read(const SettingsStore& s, const StringKey& k) {
  return s.getString(k.name, k.def);
}
inline std::string read(const SettingsStore& s, const StringKey& k, std::string_view def) {
  return s.getString(k.name, def);
}
inline void write(SettingsStore& s, const IntKey& k, int v) {
  s.setInt(k.name, v);
}
inline void write(SettingsStore& s, const FloatKey& k, float v) {
  s.setFloat(k.name, v);
}
inline void write(SettingsStore& s, const StringKey& k, std::string_view v) {
  s.setString(k.name, v);
}
inline bool has(const SettingsStore& s, const IntKey& k) {
  return s.hasKey(k.name);
}
inline bool has(const SettingsStore& s, const FloatKey& k) {
  return s.hasKey(k.name);
}
inline bool has(const SettingsStore& s, const StringKey& k) {
  return s.hasKey(k.name);
}

}  // namespace cl
