#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/routine.h"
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

// The daily reward: one claim a day on a cycle of days (maxStreakCount), at least
// claimCooldown hours apart; more than claimDeadline hours without a claim starts the cycle
// again. The claim button reads "Claim" or the wait as HH:MM:SS, refreshed every frame while
// the panel is open. A claim shows a pop-up with the day's picture, text and amount for 3
// seconds and pays after a short counting delay. Time is the engine's WallClock (UTC).
//
// The claim time, the next day of the cycle and the coins still to pay are saved together at
// the claim; the coins reach the balance when the delay ends or, if the menu was left or the
// game ended first, at the next start of the menu. So a claim is paid exactly once.
// It must live on an object that stays active when the panel closes: the pop-up and the
// payout are its waiting routines.
class DailyReward : public Behaviour {
 public:
  // The live daily reward; a second one destroys its own object on creation.
  static inline ClassValue<Ref<DailyReward>> Instance{};
  // Whether a claim is allowed now; recomputed by UpdateRewardState.
  static inline ClassValue<bool> canClaimReward{false};

  std::vector<DailyRewardInfo> rewards;  // indexed by the streak; at least maxStreakCount days
  int maxStreakCount = 7;
  float claimCooldown = 24.0f;  // hours
  float claimDeadline = 48.0f;  // hours
  Ref<SceneObject> dailyRewardPanel;
  Ref<Text> ClaimbtnText;
  int currentcoins = 0;  // the counting delay's running figure
  Ref<SceneObject> ClaimDailyRewardConfirmPanel;
  // The pop-up's content: child 0 the day's image, child 1 its text, child 2 the amount.
  Ref<SceneObject> ClaimRewardImg;
  // The panel's cards, one per day: child 0 marks the next day to claim, child 1 a day
  // already paid in this cycle.
  std::vector<Ref<SceneObject>> dayCards;

  static constexpr float kPopUpSeconds = 3.0f;
  static constexpr float kCountStepSeconds = 0.009f;  // real time; at least a frame

  static void reflect(TypeBuilder<DailyReward>& t);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  // The saved streak: the index of the next day to pay.
  int CurrentStreak();
  void CurrentStreak(int value);
  // The saved time of the last claim (UTC seconds); none when never claimed. A text that is
  // not ISO-8601 UTC counts as never claimed, with an error line.
  std::optional<double> lastClaimTime();
  void lastClaimTime(std::optional<double> value);

  void UpdateRewardState();
  void UpdateRewardUI();
  void ClaimReward();
  void ClaimRewardConfirm();
  void CloseRewards();

 private:
  Routine PopUpPanel();
  // One step of the counting delay toward `coins`, then the payout.
  Routine ScoreCounterDelay(int coins);
  // Adds the saved pending coins to the balance and clears them, in one frame.
  void settlePayout();
  // The day of the cycle a saved streak stands for: day 1 (0) for one outside the cycle.
  int dayOf(int streak);
  // What that day pays: the last entry of a table shorter than the cycle; none when the table
  // is empty. Both with an error line.
  const DailyRewardInfo* rewardFor(int day);
  int cycleLength();
  double now();
  std::string reportedClaimText_;  // a bad saved text is reported once
};

}  // namespace cl
