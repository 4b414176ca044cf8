#include "menu/daily_reward.h"

#include "platform/engine/reflection.h"

namespace cl {

void DailyRewardInfo::reflect(TypeBuilder<DailyRewardInfo>& t) {
  t.field("coins", &DailyRewardInfo::coins)
      .field("sprite", &DailyRewardInfo::sprite)
      .field("dayDetails", &DailyRewardInfo::dayDetails);
}

void DailyReward::reflect(TypeBuilder<DailyReward>& t) {
  using Self = DailyReward;
  t.field("rewards", &Self::rewards)
      .field("maxStreakCount", &Self::maxStreakCount)
      .field("claimCooldown", &Self::claimCooldown)
      .field("claimDeadline", &Self::claimDeadline)
      .field("dailyRewardPanel", &Self::dailyRewardPanel)
      .field("ClaimbtnText", &Self::ClaimbtnText)
      .field("currentcoins", &Self::currentcoins)
      .field("ClaimDailyRewardConfirmPanel", &Self::ClaimDailyRewardConfirmPanel)
      .field("ClaimRewardImg", &Self::ClaimRewardImg);
}

}  // namespace cl
