#pragma once

#include "state/saved_keys.h"

// The rules by level number that the play scene applies and the level content is built for, in
// one place: scripts/gen_gameplay.py reads this file and checks its level table against it.
// Like the saved keys, they are what existing progress was earned under: change none lightly.
namespace cl::level_rules {

// The last Summer level: a mission completed there unlocks nothing further, and Next there
// goes back to the menu.
inline constexpr int kSummerLastLevel = 20;
// The last Winter level that a mission end point unlocks past and Next leads on from; the set
// has more levels, which a finish volume unlocks (see below).
inline constexpr int kWinterMissionLastLevel = 10;
// A finish volume unlocks up to this level in either set.
inline constexpr int kFinishLastLevel = 15;

// The levels of each set: the play scene holds as many, the selection shows a button for each.
inline constexpr int kSummerLevels = kSummerLastLevel;
inline constexpr int kWinterLevels = kFinishLastLevel;

// The unlock rule: completing `level` when it is the highest unlocked one (`unlocked`) opens
// the next, except at the set's `lastLevel`. Returns the unlocked count afterwards.
constexpr int unlockedAfter(int level, int unlocked, int lastLevel) {
  return level != lastLevel && level == unlocked ? level + 1 : unlocked;
}
// The same on the saved keys: the level played and the unlocked count of its set.
inline void unlockAfter(SettingsStore& store, const IntKey& level, const IntKey& unlocked,
                        int lastLevel) {
  const int was = read(store, unlocked);
  const int now = unlockedAfter(read(store, level), was, lastLevel);
  if (now != was) write(store, unlocked, now);
}

// The Winter countdown preset by level: rows of the last level they cover, in order.
struct CountdownPreset {
  int lastLevel;
  int minutes;
  int seconds;
};
inline constexpr CountdownPreset kWinterCountdown[] = {{2, 3, 0},  {4, 4, 0},   {7, 4, 30},
                                                       {11, 5, 0}, {13, 5, 30}, {15, 6, 0}};

// The preset of Winter level `level` (1-based); false outside the table, where the scene's own
// countdown stays.
constexpr bool winterCountdown(int level, int& minutes, int& seconds) {
  if (level < 1) return false;
  for (const CountdownPreset& p : kWinterCountdown)
    if (level <= p.lastLevel) {
      minutes = p.minutes;
      seconds = p.seconds;
      return true;
    }
  return false;
}

// The reward of a completed mission: 10 per passenger already dropped, 20 per Summer level
// number ("LevelNoSummer", whatever the play mode) and 310.
constexpr int levelReward(int dropped, int summerLevel) {
  return dropped * 10 + summerLevel * 20 + 310;
}

}  // namespace cl::level_rules
