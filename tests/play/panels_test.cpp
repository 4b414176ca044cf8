/*
 * Exercises the game controller's panel actions: pausing, resuming, restarting, leaving, moving to
 * the next level, rewards, music and the rating page. Most tests start a run with chosen saved
 * values, send an action by name and then compare events, time scale, panels, saved keys and the
 * loaded scene. Scene changes come after a delay, so tests check just before and just after the
 * expected moment. Table tests call newRun before each start, so that one row's saves and events
 * don't reach the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/ads_gate.h"
#include "platform/services/application_services.h"
#include "platform/ui/button.h"
#include "play/single_use_control.h"
#include "play_fixture.h"
#include "state/play_mode.h"
#include "state/store_page.h"
#include "support/fake_ads.h"

namespace cl {
namespace {

using test::PlayTest;

using test::FakeAds;

class PanelsTest : public PlayTest {};

// Winter rows expect no events, while Summer rows put the level into the event name. Next builds
// that name after moving on, so level 4 sends NextSummerLevel5.
TEST_F(PanelsTest, DispatcherActionsByPlayMode) {
  struct Case {
    const char* name;
    // Fields left out keep the fixture's defaults, which is why Winter rows that never mention
    // Summer still expect Summer level 1 afterwards.
    PlayTest::Saved saved;
    bool pauseFirst;
    const char* action;
    std::vector<std::string> events;  // sent by the action itself
    float timeScale;
    // Restart and the menu set time running but don't release the bus: a restart after a pause
    // stays frozen, and only Resume frees it. Winter's Next freezes it without any pause.
    bool frozen;
    const char* scene;   // after 2 s; "" stays
    // Written as 1 only when Restart follows a pause; a restart straight from a panel leaves the
    // key absent.
    int gameRestart;     // -1 absent
    int summer, winter;  // saved afterwards
  };
  // Next stops at the last level of each mode. Summer 19 saves 20 and reloads GamePlay, while
  // Summer 20 stays at 20 and goes to MainMenu; Winter does the same at 9 and 10.
  const Case cases[] = {
      {"Summer pause",
       {.mode = 0, .summer = 4, .summerLevels = 4},
       false,
       "Pause",
       {"PauseSummerLevel4"},
       0,
       true,
       "",
       -1,
       4,
       0},
      {"free pause", {.mode = 2, .summer = 0}, false, "Pause", {"Pause0"}, 0, true, "", -1, 0, 0},
      {"Winter pause", {.mode = 1, .winter = 2}, false, "Pause", {}, 0, true, "", -1, 1, 2},
      {"Summer resume",
       {.mode = 0, .summer = 4, .summerLevels = 4},
       true,
       "Resume",
       {"ResumeSummerLevel4"},
       1,
       false,
       "",
       -1,
       4,
       0},
      {"Winter resume", {.mode = 1, .winter = 2}, true, "Resume", {}, 1, false, "", -1, 1, 2},
      {"restart after pause",
       {.mode = 0, .summer = 4, .summerLevels = 4},
       true,
       "Restart",
       {"RestartSummerLevel4"},
       1,
       true,
       "GamePlay",
       1,
       4,
       0},
      {"restart from a panel",
       {.mode = 0, .summer = 4, .summerLevels = 4},
       false,
       "Restart",
       {"RestartSummerLevel4"},
       1,
       false,
       "GamePlay",
       -1,
       4,
       0},
      {"free restart",
       {.mode = 2, .summer = 0},
       false,
       "Restart",
       {"Restart0"},
       1,
       false,
       "GamePlay",
       -1,
       0,
       0},
      {"Winter restart",
       {.mode = 1, .winter = 2},
       true,
       "Restart",
       {},
       1,
       true,
       "GamePlay",
       1,
       1,
       2},
      {"Summer menu",
       {.mode = 0, .summer = 4, .summerLevels = 4},
       false,
       "MainMenu",
       {"MainMenuSummerLevel4"},
       1,
       false,
       "MainMenu",
       -1,
       4,
       0},
      {"free menu",
       {.mode = 2, .summer = 0},
       false,
       "MainMenu",
       {"MainMenu0"},
       1,
       false,
       "MainMenu",
       -1,
       0,
       0},
      {"Summer next",
       {.mode = 0, .summer = 4, .summerLevels = 4},
       false,
       "Next",
       {"NextSummerLevel5"},
       1,
       false,
       "GamePlay",
       -1,
       5,
       0},
      {"Summer next at 19",
       {.mode = 0, .summer = 19, .summerLevels = 20},
       false,
       "Next",
       {"NextSummerLevel20"},
       1,
       false,
       "GamePlay",
       -1,
       20,
       0},
      {"Summer next at 20",
       {.mode = 0, .summer = 20, .summerLevels = 20},
       false,
       "Next",
       {"NextSummerLevel20"},
       1,
       false,
       "MainMenu",
       -1,
       20,
       0},
      {"Winter next at 9",
       {.mode = 1, .winter = 9, .winterLevels = 10},
       false,
       "Next",
       {},
       1,
       true,
       "GamePlay",
       -1,
       1,
       10},
      {"Winter next at 10",
       {.mode = 1, .winter = 10, .winterLevels = 10},
       false,
       "Next",
       {},
       1,
       true,
       "MainMenu",
       -1,
       1,
       10},
      {"free next stays", {.mode = 2, .summer = 0}, false, "Next", {}, 1, false, "", -1, 0, 0},
      {"unknown action",
       {.mode = 0, .summer = 4, .summerLevels = 4},
       false,
       "Pausee",
       {},
       1,
       false,
       "",
       -1,
       4,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newRun();
    start(c.saved);
    // Both end panels are opened first, otherwise the later check that an action closes them would
    // pass without proving anything.
    at("/Complete").setActive(true);
    at("/Failed").setActive(true);
    if (c.pauseFirst) gc->GenericFuntctionGameController("Pause");
    // Taken after the optional pause, so the event sent by that pause is not counted as the
    // action's own.
    const std::size_t before = events().size();
    const int clicks = played("click");
    gc->GenericFuntctionGameController(c.action);
    const std::vector<std::string> all = events();
    std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(sent, c.events);
    EXPECT_EQ(engine().timeScale(), c.timeScale);
    EXPECT_EQ(frozen(), c.frozen);
    // The click plays after the action; a pause has just switched every source off.
    EXPECT_EQ(played("click"), clicks + (std::string(c.action) == "Pause" ? 0 : 1));
    EXPECT_EQ(shown("/Pause"), std::string(c.action) == "Pause");
    // Next closes the end panels even in free mode, where it loads no scene.
    if (std::string(c.action) != "Pause" && std::string(c.action) != "Resume" &&
        std::string(c.action) != "Pausee") {
      EXPECT_FALSE(shown("/Complete") || shown("/Failed"));
    }
    // Brackets the 1.5 s loading delay: no new scene at 1.4 s, and the expected one at 1.6 s. Only
    // the Pause rows have a zero scale, and they load nothing.
    if (c.timeScale > 0) {
      advance(1.4);
      EXPECT_EQ(engine().sceneName(), "");
      advance(0.2);
    }
    EXPECT_EQ(engine().sceneName(), c.scene);
    // Asks for the key itself, so that an absent value is told apart from a saved one.
    EXPECT_EQ(store().hasKey("GameRestart") ? getInt(keys::kGameRestart) : -1, c.gameRestart);
    EXPECT_EQ(getInt(keys::kLevelNoSummer), c.summer);
    EXPECT_EQ(getInt(keys::kLevelNoWinter), c.winter);
  }
}

// Pausing clears the timer's check and sets the controller's isCheck; resuming swaps them back.
// The radio's source is disabled for the same span.
TEST_F(PanelsTest, PauseAndResumeDriveTheCountdownFlag) {
  start({.mode = PlayMode::kWinter, .winter = 1});
  gc->GenericFuntctionGameController("Pause");
  EXPECT_FALSE(gc->timerobj->check);
  EXPECT_TRUE(gc->isCheck);
  EXPECT_FALSE(at("/Radio").getComponent<AudioSource>()->enabled());
  gc->GenericFuntctionGameController("Resume");
  EXPECT_TRUE(gc->timerobj->check);
  EXPECT_FALSE(gc->isCheck);
  EXPECT_TRUE(at("/Radio").getComponent<AudioSource>()->enabled());
}

TEST_F(PanelsTest, InterstitialOnlyWhenEveryGuardAllows) {
  struct Case {
    const char* name;
    bool gate, exists, available, campaign;
    bool shows;
  };
  // Each of the first four rows fails one guard and leaves the others set, so a guard that was
  // dropped would show up as its own row. In the first row no ads subsystem is added, and its
  // other flags go unused.
  const Case cases[] = {{"no ads side", false, true, true, true, false},
                        {"no controller", true, false, true, true, false},
                        {"no ad", true, true, false, true, false},
                        {"switch off", true, true, true, false, false},
                        {"all set", true, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newRun();
    FakeAds* ads = nullptr;
    if (c.gate) {
      // The engine takes ownership of the fake; the plain pointer is only for looking at it and is
      // valid until the next newRun, hence its place inside the loop.
      ads = &static_cast<FakeAds&>(engine().addSubsystem<AdsGate>(std::make_unique<FakeAds>()));
      ads->exists = c.exists;
      ads->available = c.available;
      ads->campaign = c.campaign;
      ads->engine = &engine();
    }
    start({.mode = PlayMode::kSummer, .summer = 2});
    gc->GenericFuntctionGameController("Restart");
    const double clicked = engine().time().realtimeSinceStartup;
    // An ad adds a 2 s curtain ahead of the usual 1.5 s delay. The checks fall at 3.4 and 3.6 s
    // with an ad, and at 1.4 and 1.6 s without.
    const double loadsAfter = c.shows ? 3.5 : 1.5;
    if (ads) {
      EXPECT_EQ(ads->curtains, c.shows ? 1 : 0);
    }
    // The loading panel appears at once only when no ad is due; otherwise the curtain comes first.
    EXPECT_EQ(shown("/LoadingPanel"), !c.shows);
    advance(loadsAfter - 0.1);
    EXPECT_EQ(engine().sceneName(), "");
    if (ads && c.shows) {
      EXPECT_EQ(ads->interstitials, 1);
      EXPECT_NEAR(ads->interstitialAt - clicked, 2.0, 0.05);
    }
    advance(0.2);
    EXPECT_EQ(engine().sceneName(), "GamePlay");
    if (ads && !c.shows) {
      EXPECT_EQ(ads->interstitials, 0);
    }
  }
}

TEST_F(PanelsTest, InterstitialCurtainWaitsInRealTime) {
  auto& ads = static_cast<FakeAds&>(engine().addSubsystem<AdsGate>(std::make_unique<FakeAds>()));
  ads.engine = &engine();
  start({.mode = PlayMode::kSummer, .summer = 2});
  gc->GenericFuntctionGameController("Pause");
  gc->GenericFuntctionGameController("Restart");  // restart sets the game time going again
  engine().setTimeScale(0.0f);                    // even stopped, the curtain's wait runs
  // The 2 s curtain ends within this step although game time stands still, and the scale is back
  // at 1 afterwards. The next 1.6 s then cover the 1.5 s loading delay.
  advance(2.1);
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(engine().timeScale(), 1.0f);
  advance(1.6);
  EXPECT_EQ(engine().sceneName(), "GamePlay");
}

// Each call doubles totalreward and pays the doubled sum: 330 becomes 660 and 1000 coins become
// 1660, then 1320 more are paid. Reward2x keeps no count of its calls; the single use comes from
// the control on the button.
TEST_F(PanelsTest, DoubledRewardPaysOnEveryCallAndTheControlIsSpentOnce) {
  start({.mode = PlayMode::kSummer, .summer = 1});
  setInt(keys::kGameCoins, 1000);
  gc->totalreward = 330;
  gc->Reward2x();
  EXPECT_EQ(gc->totalreward, 660);
  EXPECT_EQ(at("/RewardText").getComponent<Text>()->text, "660");
  EXPECT_EQ(getInt(keys::kGameCoins), 1660);
  EXPECT_EQ(events().back(), "Reward2x");
  gc->Reward2x();
  EXPECT_EQ(getInt(keys::kGameCoins), 1660 + 1320);

  // The scene binds the rewarded video's reward to Reward2x and to the control's Spend.
  SceneObject* object = engine().createObject("Reward2xButton");
  auto* button = object->addComponent<Button>();
  auto* once = object->addComponent<SingleUseControl>();
  int rewards = 0;
  // Spend runs inside the first click and makes the button non-interactable, so the second click
  // returns false and never reaches this listener.
  button->onClick.addListener([&] {
    ++rewards;
    once->Spend();
  });
  EXPECT_TRUE(button->click());
  EXPECT_FALSE(button->click());
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(button->interactable);
}

TEST_F(PanelsTest, CompleteRewardCountsUpThenStopsTheGame) {
  start({.mode = PlayMode::kSummer, .summer = 1});
  setInt(keys::kGameCoins, 50);
  const int clicks = played("click");
  // The whole 300 is saved at once, 50 to 350, and only the display counts up. It gains 10 and
  // plays one click per frame, so it shows 150 after 15 frames and 300 after 30.
  gc->SetCompleteReward();
  EXPECT_EQ(getInt(keys::kGameCoins), 350);
  step(15);
  EXPECT_EQ(at("/CoinsText").getComponent<Text>()->text, "150");
  EXPECT_EQ(engine().timeScale(), 1.0f);
  step(15);
  EXPECT_EQ(at("/CoinsText").getComponent<Text>()->text, "300");
  EXPECT_EQ(played("click") - clicks, 30);
  // One more frame is needed: it finds nothing left to count and stops the game time.
  step();
  EXPECT_EQ(gc->TempPrice, 0);
  EXPECT_EQ(engine().timeScale(), 0.0f);
}

// Leaving while the bonus still counts: its end stops game time, yet the next scene comes in.
TEST_F(PanelsTest, LeavingDuringTheBonusCountStillLoadsTheNextScene) {
  for (const char* action : {"MainMenu", "Next", "Restart"}) {
    SCOPED_TRACE(action);
    newRun();
    start({.mode = PlayMode::kSummer, .summer = 1});
    gc->SetCompleteReward();
    // Leaves 25 of the 30 counting frames to run, so the count ends while the scene change is
    // already waiting.
    step(5);
    gc->GenericFuntctionGameController(action);
    advance(1.0);
    EXPECT_EQ(engine().timeScale(), 0.0f);  // the count-up has ended
    // Reaches 1.6 s after the action with game time at 0, so the loading delay must not depend on
    // the time scale.
    advance(0.6);
    EXPECT_EQ(engine().sceneName(), std::string(action) == "MainMenu" ? "MainMenu" : "GamePlay");
  }
}

TEST_F(PanelsTest, ChangeMusicStepsThroughTheTracks) {
  start({.mode = PlayMode::kSummer, .summer = 1});
  struct Case {
    int saved;  // -99: absent
    int after;
    const char* clip;  // none: the music is left alone
  };
  // Only 0 and 1 are swapped, and an absent key acts as 0. Other numbers, such as 2 or -1, change
  // neither the saved index nor the clip.
  const Case cases[] = {{-99, 1, "music_2"},
                        {0, 1, "music_2"},
                        {1, 0, "music_1"},
                        {2, 2, nullptr},
                        {-1, -1, nullptr}};
  auto* music = at("/SoundManager/Music").getComponent<AudioSource>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    if (c.saved == -99)
      store().deleteKey("Index");
    else
      setInt(keys::kIndex, c.saved);
    // Clearing the clip lets an empty name prove that ChangeMusic left the source alone, instead
    // of showing the previous row's track.
    music->setClip({});
    gc->ChangeMusic();
    EXPECT_EQ(getInt(keys::kIndex), c.after);
    EXPECT_EQ(music->clip ? music->clip->name() : "", c.clip ? c.clip : "");
  }
}

TEST_F(PanelsTest, RateUsOpensTheStorePage) {
  start({.mode = PlayMode::kSummer, .summer = 1});
  gc->GenericFuntctionGameController("RateUs");
  const auto& opened = ApplicationServices::of(engine()).openedUrls();
  // Stops the test here if nothing was opened, since reading the first entry of an empty list
  // would be undefined.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], storePageUrl());
  EXPECT_TRUE(ApplicationServices::isHttpsAddress(storePageUrl()));
}

}  // namespace
}  // namespace cl
