/*
 * Drives the level selection panel inside the real menu scene and checks what a player would
 * notice: marked buttons, open pages, sent events, click sounds and saved numbers. Tests mostly go
 * through open(), which starts a new run with the given saved values, clicks Play and steps one
 * frame, so the panel has started before it is read. From there they act by console clicks, which
 * obey a button's interactable flag, or by calling the component's methods directly, which goes
 * past the buttons. Baselines for events and clicks are taken after open(), because opening the
 * panel adds to both.
 */
#include "menu/level_selection.h"

#include "menu/scroll_view_target_element.h"
#include "menu_fixture.h"
#include "platform/packages/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "state/level_rules.h"
#include "support/fake_ads.h"
#include "vehicle/mobile_controller_setting.h"

namespace cl {
namespace {

constexpr const char* kPanel = "/Canvas/LevelSelectionPanel";
constexpr const char* kModes = "/Canvas/LevelSelectionPanel/ModeSelection";
constexpr const char* kSummer = "/Canvas/LevelSelectionPanel/SummerLevelsPannel";
constexpr const char* kWinter = "/Canvas/LevelSelectionPanel/WinterLevelsPannel";
constexpr const char* kLoading = "/Canvas/LevelSelectionPanel/LoadingPanel";
constexpr const char* kContent = "/Canvas/LevelSelectionPanel/SummerLevelsPannel/List/Content";

std::string summerButton(int level) {
  return std::string(kContent) + "/Level" + std::to_string(level);
}
std::string winterButton(int level) {
  return std::string(kWinter) + "/Level" + std::to_string(level);
}

// The selection as a player opens it: the menu's Play button starts it.
class LevelSelectionTest : public test::MenuTest {
 protected:
  // The saved values go to newRun because the panel reads its counts when it starts, so a value
  // written after the Play click would come too late. An ASSERT that fails here leaves only this
  // helper, and the calling test carries on.
  void open(const Saved& saved) {
    newRun(saved);
    ASSERT_EQ(cmd("click /Canvas/MenuPanel/Play")["ok"], true);
    step();
  }
  LevelSelection& selection() { return component<LevelSelection>(kPanel); }
  // A Summer button counts as unlocked only when it can be pressed and its first child is showing.
  // If just one of the two is set, this returns false.
  bool summerUnlocked(int level) {
    SceneObject& b = at(summerButton(level));
    return b.getComponent<Button>()->interactable && b.transform().child(0)->object().activeSelf();
  }
  // Winter works the other way round: the first child shows while the level is locked. The
  // interactable flag is left out because a locked Winter button still accepts a press.
  bool winterUnlocked(int level) {
    return !at(winterButton(level)).transform().child(0)->object().activeSelf();
  }
  // Reads the tween's autoPlay flag, not whether anything is moving at this moment.
  bool animated(int level) {
    return at(summerButton(level)).getComponent<TweenAnimation>()->autoPlay;
  }
  // `before` is the length of the event list at an earlier moment, so the result is what was
  // appended since. The list is copied into a local first, so that both iterators come from the
  // same vector.
  std::vector<std::string> sentSince(std::size_t before) {
    auto all = events();
    return {all.begin() + static_cast<long>(before), all.end()};
  }
  // The fallback -99 means that the key is absent. It has to differ from every number the tests
  // save, including the negative counts -3 and -1.
  int saved(const char* key, int fallback = -99) { return store().getInt(key, fallback); }
};

TEST_F(LevelSelectionTest, StartMarksTheUnlockedButtonsOfEachSetFromTheSavedCounts) {
  struct Case {
    const char* name;
    int summer, winter;  // saved before the start; -99 for no key
    int summerMarked, winterMarked;
    int summerSaved, winterSaved;  // afterwards
    bool reported;                 // an error line about a count
  };
  const int S = level_rules::kSummerLevels, W = level_rules::kWinterLevels;
  // Marking is held to the range from 0 to the number of buttons, but the saved number is not
  // corrected: a Summer count of S + 5 marks S buttons and stays S + 5, and -3 marks none and
  // stays -3. Only a missing key is written, as 1.
  const Case cases[] = {
      {"no keys", -99, -99, 1, 1, 1, 1, false},
      {"4 and 14", 4, 14, 4, 14, 4, 14, false},
      {"14 and 4", 14, 4, 14, 4, 14, 4, false},
      {"negative", -3, -1, 0, 0, -3, -1, true},
      {"above the buttons", S + 5, W + 1, S, W, S + 5, W + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Saved before;
    // A -99 is never stored, so the first case really starts without the key.
    if (c.summer != -99) before.push_back({"UnlockLevelsSummer", c.summer});
    if (c.winter != -99) before.push_back({"UnlockLevelsWinter", c.winter});
    open(before);
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_TRUE(shown(kModes));
    EXPECT_FALSE(shown(kSummer));
    EXPECT_FALSE(shown(kWinter));
    for (int level = 1; level <= S; ++level) {
      EXPECT_EQ(summerUnlocked(level), level <= c.summerMarked) << "Summer " << level;
      // Only the highest unlocked level is animated. With a saved 4, levels 1 to 4 are unlocked
      // and level 4 alone has the flag; with a negative count no level has it.
      EXPECT_EQ(animated(level), level == c.summerMarked) << "Summer " << level;
      const auto* path = at(summerButton(level) + "/Path").getComponent<Image>();
      EXPECT_EQ(path->sprite == selection().levelsCompletLineSprite, level <= c.summerMarked);
    }
    for (int level = 1; level <= W; ++level)
      EXPECT_EQ(winterUnlocked(level), level <= c.winterMarked) << "Winter " << level;
    EXPECT_EQ(saved("UnlockLevelsSummer"), c.summerSaved);
    EXPECT_EQ(saved("UnlockLevelsWinter"), c.winterSaved);
    // Compared in both directions, so a valid or missing count must leave no such line in the log.
    EXPECT_EQ(engine().log().contains("LevelSelection "), c.reported);
    EXPECT_EQ(selection().lastnoSummer, 0);
    EXPECT_EQ(selection().lastnoWinter, 0);
  }
}

TEST_F(LevelSelectionTest, ModeCardsOpenTheirPagesWithTheirEventsAndTwoClicks) {
  struct Case {
    const char* mode;
    // The index follows the order of the cards under ModeSelection, where Free comes before
    // Winter. The cards begin at child 1, which is why the loop below does too.
    int card;  // ModeSelection child highlighted
    const char* page;
    std::vector<std::string> sent;
  };
  const Case cases[] = {{"Summer", 1, kSummer, {"Summer Level Mode Select"}},
                        {"Winter", 3, kWinter, {}},  // no event for Winter
                        {"Free", 2, kLoading, {" Free Mode Select"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    open({{"UnlockLevelsSummer", 6}});
    const auto before = events().size();
    const int clicked = clicks();
    ASSERT_EQ(cmd(std::string("click ") + kModes + "/" + c.mode)["ok"], true);
    // The whole list is compared, so an extra event fails as well. The leading space in the Free
    // event belongs to the name.
    EXPECT_EQ(sentSince(before), c.sent);
    EXPECT_EQ(clicks(), clicked + 2);  // the card's and the page's
    EXPECT_EQ(selection().modename, c.mode);
    for (int card = 1; card <= 3; ++card) {
      Transform* t = at(kModes).transform().child(static_cast<std::size_t>(card));
      // The first child of a card is its highlight, and just the clicked card may show it.
      EXPECT_EQ(t->child(0)->object().activeSelf(), card == c.card) << card;
      EXPECT_FALSE(t->child(1)->object().activeSelf()) << card;
    }
    EXPECT_TRUE(shown(c.page));
    if (std::string(c.mode) != "Free") {
      EXPECT_FALSE(shown(kModes));
    } else {
      EXPECT_EQ(LevelSelection::DecisionValue, PlayMode::kFree);
      // Comparing addresses proves that both names refer to the same variable, so a write through
      // one class is seen through the other.
      EXPECT_EQ(&LevelSelection::DecisionValue, &PlayMode::DecisionValue);  // one value
    }
  }
}

TEST_F(LevelSelectionTest, TheSummerPageOpensWithTheHighestUnlockedLevelInViewAndGoesBack) {
  open({{"UnlockLevelsSummer", 9}});
  auto& content = component<RectTransform>(kContent);
  auto& list = component<ScrollViewTargetElement>(std::string(kSummer) + "/List");
  // OnNext with no mode chosen yet opens the Summer page too.
  selection().OnNext();
  EXPECT_TRUE(shown(kSummer));
  const float snapped = content.anchoredPosition.x;
  // The content moves left by the button's place and right by the offset. With an offset of 100
  // and a button at x = 900, for example, it would rest at -800.
  EXPECT_NEAR(snapped, list.offset - component<RectTransform>(summerButton(9)).anchoredPosition.x,
              1e-2f);
  ASSERT_EQ(cmd(std::string("click ") + kSummer + "/Back")["ok"], true);
  EXPECT_TRUE(shown(kModes));
  EXPECT_FALSE(shown(kSummer));
  // The mode page's back leaves to the main buttons.
  ASSERT_EQ(cmd(std::string("click ") + kModes + "/Back")["ok"], true);
  EXPECT_TRUE(shown("/Canvas/MenuPanel"));
  EXPECT_FALSE(shown(kPanel));
  // By its card, wherever the list was left: the same place, the level open and in view.
  content.setAnchoredPosition(Vec2(-1500.0f, 0.0f));
  ASSERT_EQ(cmd("click /Canvas/MenuPanel/Play")["ok"], true);
  ASSERT_EQ(cmd(std::string("click ") + kModes + "/Summer")["ok"], true);
  // The list was pushed to -1500 beforehand, so an equal result shows that the snap does not build
  // on the old scroll position.
  EXPECT_NEAR(content.anchoredPosition.x, snapped, 1e-2f);
  EXPECT_EQ(cmd(std::string("click ") + summerButton(9))["ok"], true);
}

TEST_F(LevelSelectionTest, ALevelWritesOnlyItsOwnSetsNumberAndALockedWinterLevelIsIgnored) {
  // The counts put the border right beside the levels clicked: Winter 2 is the last open one and
  // Winter 3 the first locked one.
  open({{"UnlockLevelsSummer", 4}, {"UnlockLevelsWinter", 2}});
  ASSERT_EQ(cmd(std::string("click ") + kModes + "/Winter")["ok"], true);
  const int clicked = clicks();
  // A locked Winter button can be pressed; nothing happens, not even a sound.
  ASSERT_EQ(cmd(std::string("click ") + winterButton(3))["ok"], true);
  EXPECT_EQ(clicks(), clicked);
  EXPECT_EQ(saved("LevelNoWinter"), -99);
  EXPECT_FALSE(shown(kLoading));
  ASSERT_EQ(cmd(std::string("click ") + winterButton(2))["ok"], true);
  EXPECT_EQ(clicks(), clicked + 1);
  EXPECT_EQ(saved("LevelNoWinter"), 2);
  EXPECT_EQ(saved("LevelNoSummer"), -99);
  EXPECT_EQ(LevelSelection::DecisionValue, PlayMode::kWinter);
  EXPECT_TRUE(shown(kLoading));

  // A Winter number is saved in advance so that the Summer choice can be seen to leave it at 7.
  open({{"UnlockLevelsSummer", 4}, {"LevelNoWinter", 7}});
  ASSERT_EQ(cmd(std::string("click ") + kModes + "/Summer")["ok"], true);
  ASSERT_EQ(cmd(std::string("click ") + summerButton(3))["ok"], true);
  EXPECT_EQ(saved("LevelNoSummer"), 3);
  EXPECT_EQ(saved("LevelNoWinter"), 7);
  EXPECT_EQ(LevelSelection::DecisionValue, PlayMode::kSummer);
  // With 4 levels unlocked, Summer 5 is the first locked one. Here the button itself refuses the
  // press, unlike in Winter.
  EXPECT_EQ(cmd(std::string("click ") + summerButton(5))["error"], "not interactable");
}

TEST_F(LevelSelectionTest, OnPlayWithoutAChoiceOrANumberOutsideTheSetStartsNothing) {
  open({});
  const int clicked = clicks();
  selection().OnPlay(0);  // no level chosen yet
  selection().OnPlay(1);
  selection().OnPlay(5);
  // Each OnPlay call makes its click sound even though it starts nothing, whereas the out-of-range
  // selections below are turned away before any sound.
  EXPECT_EQ(clicks(), clicked + 3);
  selection().OnLevelSelectSummer(level_rules::kSummerLevels + 1);
  selection().OnLevelSelectSummer(0);
  selection().OnLevelSelectWinter(level_rules::kWinterLevels + 1);
  selection().OnLevelSelectWinter(-2);
  EXPECT_EQ(clicks(), clicked + 3);
  EXPECT_TRUE(engine().log().contains("is not a Summer level"));
  EXPECT_TRUE(engine().log().contains("is not a Winter level"));
  for (const char* key : {"LevelNoSummer", "LevelNoWinter"}) EXPECT_EQ(saved(key), -99) << key;
  // Three seconds is longer than the 1.5-second loading phase, so a routine started by mistake
  // would have left MainMenu by now.
  advance(3.0);
  EXPECT_EQ(engine().sceneName(), "MainMenu");
}

TEST_F(LevelSelectionTest, SummerLevelOneIsAlwaysPlayedWithTheOnScreenButtons) {
  // Runs once with the settings panel never opened and once after it was opened and closed, when
  // MobileControllerSetting has an Instance. The result must be the same.
  for (bool settingsOpened : {false, true}) {
    SCOPED_TRACE(settingsOpened);
    // Starting from 2 means that the 0 expected below can only come from choosing level one.
    newRun({{"ControllerSeeting", 2}});
    if (settingsOpened) {
      ASSERT_EQ(cmd("click /Canvas/MenuPanel/Settings")["ok"], true);
      step();
      ASSERT_TRUE(MobileControllerSetting::Instance->get());
      ASSERT_EQ(cmd("click /Canvas/SeetingPanel/Box/Close")["ok"], true);
    }
    ASSERT_EQ(cmd("click /Canvas/MenuPanel/Play")["ok"], true);
    step();
    selection().OnLevelSelectSummer(1);
    EXPECT_EQ(saved("ControllerSeeting"), 0);
    EXPECT_EQ(saved("LevelNoSummer"), 1);
  }
}

// The interstitial phase runs only with an ads controller, an advertisement ready and the
// campaign switch on; the 1.5-second loading phase always runs, and the play scene comes in
// at its end.
TEST_F(LevelSelectionTest, TheLoadingRoutineShowsTheOptionalAdThenTheLoadingPanelThenThePlayScene) {
  struct Case {
    const char* name;
    bool ads, exists, available, campaign;
    double loadsAt;  // seconds after the press
  };
  // The three middle rows each switch off exactly one of the conditions for the ad. Only the last
  // row meets them all, and its time is 2.0 seconds of ad phase plus 1.5 of loading.
  const Case cases[] = {{"no ads side", false, false, false, false, 1.5},
                        {"no controller", true, false, true, true, 1.5},
                        {"no ad ready", true, true, false, true, 1.5},
                        {"switch off", true, true, true, false, 1.5},
                        {"interstitial", true, true, true, true, 3.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open({{"UnlockLevelsSummer", 2}});
    test::FakeAds* ads = nullptr;
    if (c.ads) {
      auto owned = std::make_unique<test::FakeAds>();
      // The engine takes ownership below, so a plain pointer is kept for reading the counters. It
      // is good until the next open() replaces the application.
      ads = owned.get();
      ads->engine = &engine();
      ads->exists = c.exists;
      ads->available = c.available;
      ads->campaign = c.campaign;
      engine().addSubsystem<AdsGate>(std::move(owned));
    }
    ASSERT_EQ(cmd(std::string("click ") + kModes + "/Summer")["ok"], true);
    const double pressed = engine().time().realtimeSinceStartup;
    ASSERT_EQ(cmd(std::string("click ") + summerButton(2))["ok"], true);
    const bool withAd = c.loadsAt > 2.0;
    EXPECT_EQ(shown(kLoading), !withAd);
    // -1 means not seen yet. Without an ad the panel already shows after the click, so its time is
    // 0 from the start.
    double loadedAt = -1, panelAt = withAd ? -1 : 0;
    // The frame limit keeps a scene that never loads from hanging the test; loadedAt then stays -1
    // and fails the check below.
    for (int frame = 0; frame < 400 && loadedAt < 0; ++frame) {
      step();
      const double t = engine().time().realtimeSinceStartup - pressed;
      // The scene is tested first because the loading panel's path belongs to the menu scene and
      // must not be looked up once GamePlay is in.
      if (engine().sceneName() == "GamePlay")
        loadedAt = t;
      else if (panelAt < 0 && shown(kLoading))
        panelAt = t;
    }
    EXPECT_NEAR(loadedAt, c.loadsAt, 1.5 / 60);
    // The panel comes 1.5 seconds before the scene: at 3.5 - 1.5 = 2.0 with the ad, and at 0
    // without it.
    EXPECT_NEAR(panelAt, c.loadsAt - 1.5, 1.5 / 60);
    if (ads) {
      EXPECT_EQ(ads->curtains, withAd ? 1 : 0);
      EXPECT_EQ(ads->interstitials, withAd ? 1 : 0);
      if (withAd) {
        // The curtain falls within the click itself, and the interstitial follows 2 seconds later,
        // when the loading panel appears.
        EXPECT_NEAR(ads->curtainAt - pressed, 0.0, 1e-9);
        EXPECT_NEAR(ads->interstitialAt - pressed, 2.0, 1.5 / 60);
      }
    }
    EXPECT_EQ(PlayMode::DecisionValue, PlayMode::kSummer);
  }
}

}  // namespace
}  // namespace cl
