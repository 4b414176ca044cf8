/*
 * Decides from the saved time of the last claim whether today's reward can be taken, and pays it
 * in two stages. A claim first saves its time, the next day and the coins owed; once a counting
 * delay is over, settlePayout moves the owed coins to the player's balance. Because the debt is
 * stored, a delay cut short is made good at the next onStart. canClaimReward is only the latest
 * result of UpdateRewardState, which runs at start, after a claim and in each frame that shows the
 * panel.
 */
#include "menu/daily_reward.h"

#include <algorithm>
#include <cmath>

#include "menu/main_menu_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_helpers.h"
#include "platform/services/wall_clock.h"
#include "platform/store/settings_service.h"
#include "platform/ui/image.h"
#include "play/analytics.h"
#include "state/game_manager.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"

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
      .field("ClaimRewardImg", &Self::ClaimRewardImg)
      .field("dayCards", &Self::dayCards)
      .method("UpdateRewardState", &Self::UpdateRewardState)
      .method("UpdateRewardUI", &Self::UpdateRewardUI)
      .method("ClaimReward", &Self::ClaimReward)
      .method("ClaimRewardConfirm", &Self::ClaimRewardConfirm)
      .method("CloseRewards", &Self::CloseRewards);
}

namespace {

constexpr double kSecondsPerHour = 3600.0;

// Goes through the main menu; where there is none, nothing happens.
void closePanel() {
  if (MainMenuController* menu = MainMenuController::Instance->get())
    menu->GenericFunctionMainMenu("DailyRewardsOff");
}

// "07:05:09": whole hours (more than 24 when the clock was set back), minutes, seconds.
std::string countdownText(double seconds) {
  // Fractions are dropped and negative times count as 0: 3725.9 seconds become 3725 and read
  // "01:02:05".
  const long long total = std::max(0LL, static_cast<long long>(std::floor(seconds)));
  const long long parts[] = {total / 3600, total / 60 % 60, total % 60};
  std::string out;
  for (long long part : parts) {
    if (!out.empty()) out += ':';
    if (part < 10) out += '0';
    out += std::to_string(part);
  }
  return out;
}

// Null when the parent reference is empty, so callers test the result before using it.
Transform* childOf(const Ref<SceneObject>& parent, int index) {
  SceneObject* o = parent.get();
  return o ? childOf(&o->transform(), index) : nullptr;
}

}  // namespace

void DailyReward::onCreate() {
  // The first live instance wins; a later one destroys its whole object and leaves Instance
  // untouched.
  if (DailyReward* live = Instance->get(); live && live != this) {
    engine().destroy(&object());
    return;
  }
  Instance = Ref<DailyReward>(this);
}

void DailyReward::onStart() {
  // A claim whose counting delay was cut short pays now.
  settlePayout();
  UpdateRewardState();
}

void DailyReward::onUpdate() {
  // Refreshing while the panel is visible keeps the countdown moving and turns it into "Claim"
  // when the cooldown ends, without reopening the panel.
  if (SceneObject* panel = dailyRewardPanel.get(); panel && panel->activeInHierarchy())
    UpdateRewardState();
}

// In seconds. It is the same clock that the console's utc command sets.
double DailyReward::now() {
  return WallClock::of(engine()).utcNow();
}

// ---- saved state -----------------------------------------------------------------------------

int DailyReward::CurrentStreak() {
  return read(settings(engine()), keys::kCurrentStreak);
}

void DailyReward::CurrentStreak(int value) {
  write(settings(engine()), keys::kCurrentStreak, value);
}

std::optional<double> DailyReward::lastClaimTime() {
  const std::string text = read(settings(engine()), keys::kLastClaimTime);
  if (text.empty()) return std::nullopt;
  std::optional<double> t = WallClock::parseIsoText(text);
  // This runs every frame while the panel shows, so the same bad text is logged only once; a
  // different bad text is logged again.
  if (!t && text != reportedClaimText_) {
    reportedClaimText_ = text;
    log().error("DailyReward: saved lastClaimTime \"" + text +
                "\" is not a UTC time like 2026-12-24T15:04:05Z; counted as never claimed");
  }
  return t;
}

// No value removes the key, which stands for never claimed.
void DailyReward::lastClaimTime(std::optional<double> value) {
  SettingsStore& s = settings(engine());
  if (value)
    write(s, keys::kLastClaimTime, WallClock::isoText(*value));
  else
    s.deleteKey(keys::kLastClaimTime.name);
}

// The result is at least 1, which keeps the modulo in ClaimRewardConfirm from dividing by zero.
int DailyReward::cycleLength() {
  if (maxStreakCount >= 1) return maxStreakCount;
  log().error("DailyReward " + object().path() + ": maxStreakCount " +
              std::to_string(maxStreakCount) + " is no cycle; taken as 1");
  return 1;
}

// Days count from 0: in a cycle of 7, streaks 0 to 6 pass, and 7 or -1 falls back to 0.
int DailyReward::dayOf(int streak) {
  if (streak >= 0 && streak < cycleLength()) return streak;
  log().error("DailyReward: saved currentStreak " + std::to_string(streak) +
              " is not a day of the cycle; it counts as day 1");
  return 0;
}

// Expects a day from dayOf, so never a negative one. Null only for an empty table; otherwise the
// pointer leads into rewards and holds until that vector changes.
const DailyRewardInfo* DailyReward::rewardFor(int day) {
  if (rewards.empty()) {
    log().error("DailyReward " + object().path() + ": the day table is empty; nothing to pay");
    return nullptr;
  }
  if (static_cast<std::size_t>(day) >= rewards.size()) {
    log().error("DailyReward " + object().path() + ": the day table has " +
                std::to_string(rewards.size()) + " days, fewer than maxStreakCount " +
                std::to_string(maxStreakCount) + "; day " + std::to_string(day + 1) +
                " pays the last one");
    return &rewards.back();
  }
  return &rewards[static_cast<std::size_t>(day)];
}

// ---- state and caption -----------------------------------------------------------------------

void DailyReward::UpdateRewardState() {
  canClaimReward = true;
  if (std::optional<double> last = lastClaimTime()) {
    // With a cooldown of 24 and a deadline of 48, 10 hours means waiting, 30 allows the claim and
    // keeps the streak, and 50 forgets the claim and starts again at the first day. Exactly 24 or
    // 48 can still be claimed with the streak kept. A clock set back gives negative hours, which
    // count as waiting.
    const double hours = (now() - *last) / kSecondsPerHour;
    if (hours > claimDeadline) {
      lastClaimTime(std::nullopt);
      CurrentStreak(0);
    } else if (hours < claimCooldown) {
      canClaimReward = false;
    }
  }
  UpdateRewardUI();
}

void DailyReward::UpdateRewardUI() {
  if (Text* caption = ClaimbtnText.get()) {
    // Empty when a claim is possible, which selects the "Claim" caption; otherwise the countdown
    // runs to the last claim plus the cooldown.
    std::optional<double> last = canClaimReward ? std::nullopt : lastClaimTime();
    caption->setText(last ? countdownText(*last + claimCooldown * kSecondsPerHour - now())
                          : "Claim");
  }
  const int streak = CurrentStreak();
  for (int day = 0; day < static_cast<int>(dayCards.size()); ++day) {
    SceneObject* card = dayCards[static_cast<std::size_t>(day)].get();
    if (!card) continue;
    // The first child marks the current day, the second the days before it. With a streak of 2,
    // cards 0 and 1 show their second child, card 2 its first, and later cards neither.
    show(childOf(&card->transform(), 0), day == streak);
    show(childOf(&card->transform(), 1), day < streak);
  }
}

// ---- claiming --------------------------------------------------------------------------------

void DailyReward::ClaimReward() {
  if (!canClaimReward) {
    closePanel();  // a press while waiting only closes the panel
    return;
  }
  // Picked before ClaimRewardConfirm advances the streak, so that the panel shows the day that is
  // being paid.
  const DailyRewardInfo* day = rewardFor(dayOf(CurrentStreak()));
  if (!day) {
    closePanel();
    return;
  }
  if (Transform* picture = childOf(ClaimRewardImg, 0))
    if (auto* image = picture->object().getComponent<Image>()) {
      image->sprite = day->sprite;
      image->setNativeSize();
    }
  if (Transform* details = childOf(ClaimRewardImg, 1))
    if (auto* text = details->object().getComponent<Text>()) text->setText(day->dayDetails);
  if (Transform* amount = childOf(ClaimRewardImg, 2))
    if (auto* text = amount->object().getComponent<Text>())
      text->setText(std::to_string(day->coins) + " Coins");
  // The panel is display only: the claim is booked right after this line and does not wait for the
  // panel to close.
  startRoutine(PopUpPanel());
  ClaimRewardConfirm();
  closePanel();
  if (SoundManager* sound = SoundManager::Instance())
    if (AudioSource* sfx = sound->Sfx_Audio_Source.get()) sfx->playOneShot(sound->CoinAudio);
}

void DailyReward::ClaimRewardConfirm() {
  // Today's day and reward are read before the writes below, which move the streak on.
  const int today = dayOf(CurrentStreak());
  const DailyRewardInfo* day = rewardFor(today);
  if (!day) return;
  // One frame's writes: the store saves them in one transaction, so the claim, the next day
  // and the coins owed survive together.
  SettingsStore& s = settings(engine());
  lastClaimTime(now());
  // The last day wraps to the first: in a cycle of 7, (6 + 1) % 7 is 0.
  CurrentStreak((today + 1) % cycleLength());
  // Added to what is already owed, so that an earlier claim still waiting for its payout is not
  // lost.
  write(s, keys::kDailyRewardPending, read(s, keys::kDailyRewardPending) + day->coins);
  currentcoins = 0;
  startRoutine(ScoreCounterDelay(day->coins));
  sendAnalyticsEvent(engine(), "DailyRewardClaim");
  // Clears canClaimReward at once, so that a second press does not claim again during the
  // cooldown.
  UpdateRewardState();
}

Routine DailyReward::PopUpPanel() {
  show(ClaimDailyRewardConfirmPanel, true);
  co_await waitSeconds(kPopUpSeconds);
  show(ClaimDailyRewardConfirmPanel, false);
}

Routine DailyReward::ScoreCounterDelay(int coins) {
  // currentcoins only times the payout. Each step waits, adds 3 (10 above 500 coins) and hands
  // over to a new routine. For 100 coins that takes 34 steps, the last one clamped from 102 to
  // 100.
  if (currentcoins < coins) {
    co_await waitRealSeconds(kCountStepSeconds);
    const int step = coins <= 500 ? 3 : 10;
    currentcoins = std::clamp(currentcoins + step, 0, coins);
    startRoutine(ScoreCounterDelay(coins));
    co_return;
  }
  settlePayout();
  currentcoins = 0;
}

// Pays the whole debt, which may cover several claims; with nothing owed it returns without
// touching the balance.
void DailyReward::settlePayout() {
  SettingsStore& s = settings(engine());
  const int owed = read(s, keys::kDailyRewardPending);
  if (owed == 0) return;
  // Cleared before the coins are handed over, so that another call finds nothing left to pay.
  write(s, keys::kDailyRewardPending, 0);
  if (MainMenuController* menu = MainMenuController::Instance->get()) {
    menu->CoinAddScore(owed);
  } else {
    // Without a menu the balance is written directly, and the game manager loads only after the
    // new sum is stored.
    write(s, keys::kGameCoins, read(s, keys::kGameCoins) + owed);
    GameManager::Instance(engine())->LoadPoints_Coins();
  }
}

// Hides the panel early; PopUpPanel's own hiding later changes nothing more.
void DailyReward::CloseRewards() {
  show(ClaimDailyRewardConfirmPanel, false);
}

}  // namespace cl
