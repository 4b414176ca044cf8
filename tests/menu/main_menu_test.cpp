/*
 * Checks the main menu controller in its own scene, from the first frame through each named action
 * to a reload. Most tests pass an action name to GenericFunctionMainMenu and compare panels,
 * events, saved keys, coin texts and click sounds with a table. The fixture has already started a
 * run before a test body begins, and a test calls newRun again when it needs saved values in place
 * first. Ads and links are observed through a fake ads gate and the list of opened addresses.
 */
#include <functional>
#include <map>

#include "menu/main_menu_controller.h"
#include "menu/vehicle_selection_controller.h"
#include "menu_fixture.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/services/application_services.h"
#include "platform/services/os_bridge.h"
#include "state/game_manager.h"
#include "state/sound_manager.h"
#include "state/store_page.h"
#include "support/fake_ads.h"

namespace cl {
namespace {

using test::MenuTest;

constexpr const char* kMenu = "/Canvas/MenuPanel";
constexpr const char* kStore = "/Canvas/StorePanel";
constexpr const char* kSelection = "/Canvas/LevelSelectionPanel";
constexpr const char* kQuit = "/Canvas/QuitPanel";
constexpr const char* kPrivacy = "/Canvas/PPanel";
constexpr const char* kShop = "/Canvas/ShopPanel";
constexpr const char* kSettings = "/Canvas/SeetingPanel";
constexpr const char* kDaily = "/Canvas/DailyRewardsPanel";
constexpr const char* kCongrats = "/Canvas/RewardCongratsPannel";
constexpr const char* kNotEnough = "/Canvas/ShopPanel/NotEnoughCoins";
constexpr const char* kTrucks = "/Canvas/ShopPanel/confermationForTrucks";
constexpr const char* kLevels = "/Canvas/ShopPanel/confermationForLevels";
constexpr const char* kSoundOn = "/Canvas/SeetingPanel/Box/Sound/SoundOn";
constexpr const char* kSoundOff = "/Canvas/SeetingPanel/Box/Sound/SoundOff";
constexpr const char* kCoins = "/Canvas/MenuPanel/Coins/CoinsText";
constexpr const char* kGarageCoins = "/Canvas/StorePanel/TopBar/Coins/CoinsText";

class MainMenuTest : public MenuTest {
 protected:
  // Looked up on every call and not kept, because each new run or scene load brings a new
  // controller.
  MainMenuController& menu() { return *MainMenuController::Instance->get(); }
  std::string textAt(const char* path) { return component<Text>(path).text; }
};

TEST_F(MainMenuTest, StartShowsTheMenuOverTheGarageWithTheBalanceAndSendsGameStartedEachTime) {
  newRun({{"Game_Coins", 390}});
  EXPECT_TRUE(shown("/Garage"));
  EXPECT_TRUE(shown(kMenu));
  for (const char* hidden : {kSelection, kQuit, kStore}) EXPECT_FALSE(shown(hidden)) << hidden;
  EXPECT_EQ(textAt(kCoins), "390");
  EXPECT_EQ(engine().timeScale(), 1.0f);
  EXPECT_TRUE(ApplicationServices::of(engine()).screenNeverSleeps());
  // The full list is compared, so a start must send this one event and nothing else.
  EXPECT_EQ(events(), std::vector<std::string>{"Game_Started"});
  // Back from a level: the menu starts again and says so again.
  ASSERT_TRUE(engine().loadSceneNow("MainMenu"));
  step();
  // The event log belongs to the engine and outlives the scene, so the second start adds to the
  // first one's entry.
  EXPECT_EQ(events(), (std::vector<std::string>{"Game_Started", "Game_Started"}));
}

TEST_F(MainMenuTest, EachDispatcherActionShowsHidesWritesAndSendsWhatItNames) {
  struct Case {
    const char* action;
    // Panels are switched on directly, without their own actions, so that an `off` entry proves
    // the action closed them and no extra event or click is counted.
    std::vector<const char*> before;  // shown first
    std::vector<const char*> on, off;
    std::vector<std::string> sent;
    // A row lists just the keys its action must write; the check reads them with a fallback of -1,
    // so a key that was not written fails.
    std::map<std::string, int> ints;  // saved afterwards
    int coins = 50;
  };
  // In the sound rows a saved 0 means on and 1 means off. Both reward rows pay 200 coins, taking
  // the starting 50 to 250. Exit, Shop, Settings and DailyRewards open over the menu, which stays
  // active, while VehicleSelection and LevelSelection replace it.
  const Case cases[] = {
      {"VehicleSelection", {}, {kStore}, {kMenu}, {"SelectVehiclePanels"}, {}, 50},
      {"LevelSelection", {}, {kSelection}, {kMenu}, {"LevelSelectionPanel"}, {}, 50},
      {"MoreGame", {}, {kMenu}, {}, {"MoreGameLink"}, {}, 50},
      {"Rateus", {}, {kMenu}, {}, {"RateUsLink"}, {}, 50},
      {"Exit", {}, {kQuit, kMenu}, {}, {"Exit_Panel Open"}, {}, 50},
      {"ExitYes", {kQuit}, {}, {}, {"ExitYes"}, {}, 50},
      {"ExitNo", {kQuit}, {kMenu}, {kQuit}, {"ExitNo"}, {}, 50},
      {"SoundOn", {kSoundOff}, {kSoundOn}, {kSoundOff}, {}, {{"sound", 0}}, 50},
      {"SoundOff", {}, {kSoundOff}, {kSoundOn}, {}, {{"sound", 1}}, 50},
      {"PP", {kPrivacy}, {}, {kPrivacy}, {"PrivacyPolicy"}, {{"PP", 1}}, 50},
      {"Shop", {}, {kShop, kMenu}, {}, {"ShopPanel"}, {}, 50},
      {"Settings", {}, {kSettings, kMenu}, {}, {"SettingPanle"}, {}, 50},
      {"SettingsOff", {kSettings}, {}, {kSettings}, {}, {}, 50},
      {"DailyRewards", {}, {kDaily, kMenu}, {}, {"DailyRewards"}, {}, 50},
      {"DailyRewardsOff", {kDaily}, {}, {kDaily}, {}, {}, 50},
      {"ConformTruck", {kNotEnough}, {kTrucks}, {kNotEnough}, {}, {}, 50},
      {"ConformLevels", {kNotEnough}, {kLevels}, {kNotEnough}, {}, {}, 50},
      {"WatchVideo", {}, {kMenu}, {}, {"WatchVideoReward"}, {}, 250},
      {"DailyReward", {}, {kCongrats}, {}, {}, {}, 250},
      {"no such action",
       {kSelection, kQuit, kStore, kShop},
       {},
       {kSelection, kQuit, kStore, kShop, kMenu},
       {},
       {},
       50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    newRun({{"Game_Coins", 50}});
    // The menu is hidden beforehand so that its place in `off` shows something: an unknown name
    // closes the open panels but does not bring the menu back.
    if (std::string(c.action) == "no such action") at(kMenu).setActive(false);
    for (const char* path : c.before) at(path).setActive(true);
    // The start has already sent Game_Started, so only what follows this snapshot belongs to the
    // action.
    const auto sentBefore = events();
    const int clicked = clicks();
    menu().GenericFunctionMainMenu(c.action);
    // activeSelf looks at the object's own switch. Children such as SoundOn or NotEnoughCoins can
    // then be checked without opening the panel around them.
    for (const char* path : c.on) EXPECT_TRUE(at(path).activeSelf()) << path;
    for (const char* path : c.off) EXPECT_FALSE(at(path).activeSelf()) << path;
    const auto after = events();
    std::vector<std::string> sent(after.begin() + static_cast<long>(sentBefore.size()),
                                  after.end());
    EXPECT_EQ(sent, c.sent);
    for (const auto& [key, value] : c.ints) EXPECT_EQ(store().getInt(key, -1), value) << key;
    // The balance must agree in three places: the store, the game manager and the text on the
    // menu.
    EXPECT_EQ(store().getInt("Game_Coins"), c.coins);
    EXPECT_EQ(GameManager::Instance(engine())->Coins(), c.coins);
    EXPECT_EQ(textAt(kCoins), std::to_string(c.coins));
    // The garage text is checked only in the rows that pay coins, where it has to be refreshed
    // together with the menu's.
    if (c.coins != 50) {
      EXPECT_EQ(textAt(kGarageCoins), std::to_string(c.coins));  // both coin texts
    }
    // Every action makes exactly one click sound, and that includes the unknown one.
    EXPECT_EQ(clicks(), clicked + 1);
    EXPECT_EQ(engine().quitRequested(), std::string(c.action) == "ExitYes");
  }
}

TEST_F(MainMenuTest, TheOneTapRewardStaysSpentUntilTheSceneLoadsAgain) {
  newRun({{"Game_Coins", 0}});
  menu().GenericFunctionMainMenu("DailyReward");
  // The spent state is saved as the text "false", not as a number.
  EXPECT_EQ(store().getString("DailyReward"), "false");
  EXPECT_FALSE(component<Button>("/Canvas/MenuPanel/DailyReward").interactable);
  EXPECT_FALSE(component<Image>("/Canvas/MenuPanel/DailyReward").enabled());
  EXPECT_EQ(textAt(kGarageCoins), "200");
  // The second try goes through the console, which respects the button's state; a direct call to
  // the action would not pass through the button.
  EXPECT_EQ(cmd("click /Canvas/MenuPanel/DailyReward")["error"], "not interactable");
  ASSERT_TRUE(engine().loadSceneNow("MainMenu"));
  step();
  // The saved "false" does not keep the button off: loading the scene makes it pressable again.
  EXPECT_TRUE(component<Button>("/Canvas/MenuPanel/DailyReward").interactable);
}

TEST_F(MainMenuTest, TheGarageOpensAtOnceWithTheCampaignAdAskedForWhenThereIsAnAdsSide) {
  auto owned = std::make_unique<test::FakeAds>();
  // The reference is taken before the move. It stays good because the engine then owns the same
  // object for the rest of the test.
  test::FakeAds& ads = *owned;
  ads.engine = &engine();
  engine().addSubsystem<AdsGate>(std::move(owned));
  menu().GenericFunctionMainMenu("VehicleSelection");
  EXPECT_EQ(ads.campaignInterstitials, 1);
  EXPECT_TRUE(shown(kStore));
  // The gate is still registered but now reports no controller, so the second opening must leave
  // the count at 1.
  ads.exists = false;
  menu().GenericFunctionMainMenu("VehicleSelection");
  EXPECT_EQ(ads.campaignInterstitials, 1);
}

TEST_F(MainMenuTest, StoreLinksOpenOnlyHttpsAddressesAndCoinAddScoreRefreshesBothTexts) {
  menu().GenericFunctionMainMenu("MoreGame");
  menu().GenericFunctionMainMenu("Rateus");
  menu().OPENURL("http://example.com/plain");
  menu().OPENURL("https://example.com/page");
  const auto& opened = ApplicationServices::of(engine()).openedUrls();
  // The list is in call order: MoreGame opens the developer page, Rateus the store page, and the
  // plain http address is absent.
  EXPECT_EQ(opened,
            (std::vector<std::string>{std::string(developerPageUrl()), std::string(storePageUrl()),
                                      "https://example.com/page"}));
  EXPECT_TRUE(
      engine().log().contains("\"http://example.com/plain\" is not an https address; not opened"));
  menu().CoinAddScore(500);
  EXPECT_EQ(textAt(kCoins), "500");
  EXPECT_EQ(textAt(kGarageCoins), "500");
}

TEST_F(MainMenuTest, SetGamePlaySoundFollowsTheSavedChoice) {
  struct Case {
    const char* name;
    // Here -1 only marks the row without a key and is never written; the other numbers are saved
    // before the scene starts.
    int saved;  // -1: no key
    bool onFace, offFace, music;
  };
  // 7 is no choice: the scene's faces stay and the music is not started.
  const Case cases[] = {{"no key", -1, true, false, true},
                        {"on", 0, true, false, true},
                        {"off", 1, false, true, false},
                        {"other", 7, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Saved saved;
    if (c.saved >= 0) saved.push_back({"sound", c.saved});
    newRun(saved);
    advance(0.2);  // the scene applies the saved choice once the sound manager is there
    EXPECT_EQ(at(kSoundOn).activeSelf(), c.onFace);
    EXPECT_EQ(at(kSoundOff).activeSelf(), c.offFace);
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound);
    // For the value 7 the sound-on face is showing and yet no music plays, so the face alone does
    // not tell whether the music was started.
    EXPECT_EQ(sound->Music_Audio_Source->isPlaying(), c.music);
    if (c.music) {
      EXPECT_EQ(sound->Music_Audio_Source->clip->name(), "menu_music");
    }
  }
}

TEST_F(MainMenuTest, ASecondControllerRemovesItsOwnObjectAndOofOpensTheGarage) {
  SceneObject* extra = engine().createObject("Extra");
  extra->addComponent<MainMenuController>();
  // The extra controller finds the Instance taken and removes the whole object it sits on, not
  // just itself. The frame gives it time to do so before the lookup.
  step();
  EXPECT_EQ(engine().find("/Extra"), nullptr);
  EXPECT_EQ(MainMenuController::Instance->get(),
            engine().find("/MainMenuController")->getComponent<MainMenuController>());
  // Switched on first, so that finding it hidden afterwards is the work of oof().
  at("/Canvas/Loading").setActive(true);
  menu().oof();
  EXPECT_FALSE(shown(kMenu));
  EXPECT_TRUE(shown(kStore));
  EXPECT_FALSE(shown("/Canvas/Loading"));
}

}  // namespace
}  // namespace cl
