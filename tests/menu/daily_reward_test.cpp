#include "menu/daily_reward.h"

#include "menu/main_menu_controller.h"
#include "menu_fixture.h"
#include "platform/services/wall_clock.h"
#include "platform/ui/image.h"

namespace cl {
namespace {

constexpr const char* kPanel = "/Canvas/DailyRewardsPanel";
constexpr const char* kPopUp = "/Canvas/ClaimRewardPopup";
constexpr const char* kCaption = "/Canvas/DailyRewardsPanel/Box/Claim/ClaimText";
constexpr const char* kCoins = "/Canvas/MenuPanel/Coins/CoinsText";
constexpr double kNow = 1798124645.0;  // 2026-12-24T15:04:05Z
constexpr double kHour = 3600.0;

class DailyRewardTest : public test::MenuTest {
 protected:
  // Every run starts at kNow: on the real date the scene's start would judge the saved claims.
  DailyRewardTest() { pinnedUtc_ = kNow; }
  DailyReward& reward() { return *DailyReward::Instance->get(); }
  // A run of the menu whose store holds `coins` and `day`, nothing owed, and the last claim
  // `hoursAgo` before the wall clock's kNow (none: never claimed).
  void start(int coins, int day, std::optional<double> hoursAgo) {
    newRun({{"Game_Coins", coins}, {"currentStreak", day}, {"DailyRewardPending", 0}});
    WallClock::of(engine()).setUtcNow(kNow);
    if (hoursAgo)
      store().setString("lastClaimTime", WallClock::isoText(kNow - *hoursAgo * kHour));
    else
      store().deleteKey("lastClaimTime");
    reward().UpdateRewardState();
  }
  // Opens the panel and applies the rules at once, at the clock's present time (the panel
  // does so every frame while it is open).
  void openPanel() {
    ASSERT_EQ(cmd("click /Canvas/MenuPanel/Corner/DailyRewards")["ok"], true);
    reward().UpdateRewardState();
  }
  int coins() { return store().getInt("Game_Coins"); }
  int streak() { return store().getInt("currentStreak", -1); }
  int pending() { return store().getInt("DailyRewardPending"); }
  std::string caption() { return component<Text>(kCaption).text; }
  // Frames until the claim's coins reach the balance; -1 if they never do.
  int framesToPayout(int before, int limit = 400) {
    for (int frame = 1; frame <= limit; ++frame) {
      step();
      if (coins() != before) return frame;
    }
    return -1;
  }
};

// The 24-hour wait and the 48-hour deadline, at their edges, for the first and the last day
// of the cycle.
TEST_F(DailyRewardTest, HoursSinceTheLastClaimDecideTheCaptionTheClaimAndTheDay) {
  struct Case {
    const char* name;
    std::optional<double> hoursAgo;
    bool claimable;
    const char* caption;
    bool reset;  // the cycle starts again at day 1
  };
  const Case cases[] = {
      {"never claimed", std::nullopt, true, "Claim", false},
      {"23:59", 23.0 + 59.0 / 60, false, "00:01:00", false},
      {"24:00", 24.0, true, "Claim", false},
      {"48:00", 48.0, true, "Claim", false},
      {"48:00:01", 48.0 + 1.0 / kHour, true, "Claim", true},
  };
  const int days[] = {100, 150, 200, 300, 400, 500, 1000};  // the scene's table
  for (int saved : {0, 6}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", streak " + std::to_string(saved));
      start(10, saved, c.hoursAgo);
      openPanel();
      EXPECT_EQ(DailyReward::canClaimReward, c.claimable);
      EXPECT_EQ(caption(), c.caption);
      const int day = c.reset ? 0 : saved;
      EXPECT_EQ(streak(), c.reset ? 0 : saved);
      EXPECT_EQ(store().hasKey("lastClaimTime"), c.hoursAgo && !c.reset);
      const int clicked = clicks();
      ASSERT_EQ(cmd(std::string("click ") + kPanel + "/Box/Claim")["ok"], true);
      EXPECT_FALSE(shown(kPanel));  // a claim, or a press while waiting, closes the panel
      EXPECT_EQ(clicks(), clicked + 1);
      if (!c.claimable) {
        EXPECT_FALSE(shown(kPopUp));
        advance(5);
        EXPECT_EQ(coins(), 10);
        EXPECT_EQ(streak(), saved);
        continue;
      }
      EXPECT_TRUE(shown(kPopUp));
      EXPECT_EQ(component<Text>(std::string(kPopUp) + "/Box/Reward/Amount").text,
                std::to_string(days[day]) + " Coins");
      EXPECT_EQ(store().getString("lastClaimTime"), WallClock::isoText(kNow));
      advance(5);
      EXPECT_EQ(coins(), 10 + days[day]);
      EXPECT_EQ(streak(), (day + 1) % 7);  // day 7 is followed by day 1
      EXPECT_EQ(pending(), 0);
      EXPECT_FALSE(shown(kPopUp));  // 3 seconds
      EXPECT_EQ(component<Text>(kCoins).text, std::to_string(10 + days[day]));
      openPanel();
      EXPECT_EQ(caption().substr(0, 7), "23:59:5");  // the wait counts down from the claim
    }
  }
}

TEST_F(DailyRewardTest, AClaimPaysItsTableValueAfterACountingDelayOfThreeOrTenPerFrame) {
  struct Case {
    int coins, frames;
  };
  // 500 counts in steps of 3 (167 steps), 501 in steps of 10 (51 steps).
  for (const Case c : {Case{500, 167}, Case{501, 51}}) {
    SCOPED_TRACE(c.coins);
    start(0, 0, std::nullopt);
    reward().rewards[0].coins = c.coins;
    openPanel();
    const auto sent = events().size();
    reward().ClaimReward();
    EXPECT_EQ(events().size(), sent + 1);
    EXPECT_EQ(events().back(), "DailyRewardClaim");
    EXPECT_EQ(pending(), c.coins);  // owed from the claim on
    const int frames = framesToPayout(0);
    EXPECT_GE(frames, c.frames);
    EXPECT_LE(frames, c.frames + 1);
    EXPECT_EQ(coins(), c.coins);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(reward().currentcoins, 0);
    advance(2);
    EXPECT_EQ(coins(), c.coins);  // once
  }
}

// The claim time, the next day and the coins owed are saved together, so a claim whose delay
// is cut short pays exactly once, at the next start of the menu.
TEST_F(DailyRewardTest, AClaimCutShortByLeavingTheMenuOrANewRunPaysOnceAtTheNextStart) {
  for (bool newProcess : {false, true}) {
    SCOPED_TRACE(newProcess ? "a new run" : "the menu left");
    start(40, 2, 30.0);
    openPanel();
    ASSERT_EQ(cmd(std::string("click ") + kPanel + "/Box/Claim")["ok"], true);
    step(5);
    EXPECT_EQ(coins(), 40);
    EXPECT_EQ(pending(), 200);
    EXPECT_EQ(streak(), 3);
    EXPECT_EQ(store().getString("lastClaimTime"), WallClock::isoText(kNow));
    if (newProcess) {
      newRun({});
    } else {
      ASSERT_TRUE(engine().loadSceneNow("GamePlay"));
      step(3);
      EXPECT_EQ(coins(), 40);  // the delay's routine went with the menu
      ASSERT_TRUE(engine().loadSceneNow("MainMenu"));
      step();
    }
    EXPECT_EQ(coins(), 240);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(streak(), 3);
    EXPECT_EQ(component<Text>(kCoins).text, "240");
    advance(5);
    EXPECT_EQ(coins(), 240);
  }
}

TEST_F(DailyRewardTest, BadSavedStateAndAShortTableAreReportedAndNeverReadPast) {
  // A claim time in a device culture's format counts as never claimed.
  start(0, 0, std::nullopt);
  store().setString("lastClaimTime", "12/24/2026 3:04:05 PM");
  openPanel();
  EXPECT_TRUE(DailyReward::canClaimReward);
  EXPECT_EQ(caption(), "Claim");
  EXPECT_TRUE(
      engine().log().contains("saved lastClaimTime \"12/24/2026 3:04:05 PM\" is not a UTC time"));

  // A table shorter than the cycle pays its last day for the days past it.
  start(0, 5, 25.0);
  reward().rewards.resize(3);
  reward().ClaimReward();
  advance(5);
  EXPECT_EQ(coins(), reward().rewards.back().coins);
  EXPECT_EQ(streak(), 6);
  EXPECT_TRUE(engine().log().contains("the day table has 3 days, fewer than maxStreakCount 7"));

  // A saved day outside the cycle counts as day 1.
  start(0, 40, std::nullopt);
  reward().ClaimReward();
  advance(5);
  EXPECT_EQ(coins(), reward().rewards[0].coins);
  EXPECT_EQ(streak(), 1);
  EXPECT_TRUE(engine().log().contains("currentStreak 40 is not a day of the cycle"));
}

TEST_F(DailyRewardTest, TheDayCardsShowThePaidDaysAndTheNextOne) {
  start(0, 3, 30.0);
  openPanel();
  for (int day = 1; day <= 7; ++day) {
    const std::string card = std::string(kPanel) + "/Box/Day" + std::to_string(day);
    EXPECT_EQ(at(card + "/Next").activeSelf(), day == 4) << day;
    EXPECT_EQ(at(card + "/Claimed").activeSelf(), day <= 3) << day;
  }
  // The pop-up's picture takes the day's own size; its close button hides it at once.
  reward().ClaimReward();
  auto& picture = component<Image>(std::string(kPopUp) + "/Box/Reward/Image");
  EXPECT_EQ(picture.sprite, reward().rewards[3].sprite);
  ASSERT_EQ(cmd(std::string("click ") + kPopUp + "/Box/Ok")["ok"], true);
  EXPECT_FALSE(shown(kPopUp));
}

}  // namespace
}  // namespace cl
