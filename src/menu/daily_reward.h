#pragma once

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace cl {

// One day of the daily-reward cycle, filled in the scene.
struct DailyRewardInfo {
  int coins = 0;
  AssetRef<Sprite> sprite;
  std::string dayDetails;

  static void reflect(TypeBuilder<DailyRewardInfo>& t);
};

// The daily-reward panel's data: the day table, the cycle's rules and the widgets the scene
// wires. Claiming (the streak, the wait between claims, the payout) is not part of this
// behaviour yet, so the panel shows the days without paying them.
class DailyReward : public Behaviour {
 public:
  static inline ClassValue<Ref<DailyReward>> Instance{};
  static inline ClassValue<bool> canClaimReward{false};

  std::vector<DailyRewardInfo> rewards;
  int maxStreakCount = 7;
  float claimCooldown = 24.0f;  // hours
  float claimDeadline = 48.0f;  // hours
  Ref<SceneObject> dailyRewardPanel;
  Ref<Text> ClaimbtnText;
  int currentcoins = 0;
  Ref<SceneObject> ClaimDailyRewardConfirmPanel;
  Ref<SceneObject> ClaimRewardImg;

  static void reflect(TypeBuilder<DailyReward>& t);
};

}  // namespace cl
