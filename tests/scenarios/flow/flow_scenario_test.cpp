// The whole game from its launch, through the console on the default services file, as a player
// meets it, only clicking (and driving): the pre-splash, the splash with the services chain and
// the consent form, the menu, the garage, the selection, Summer level 1 driven to its end, the
// reward doubled by a rewarded advertisement, and the menu again. Advertisements that come up
// on the way are closed as a player closes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "platform/engine/engine.h"
#include "scenarios/support/road_driver.h"
#include "state/level_rules.h"

namespace cl {
namespace {

using Json = nlohmann::json;

constexpr const char* kConsentAccept = "/Platform/ConsentForm/Card/Accept";
constexpr const char* kAdClose = "/Platform/FullScreenAd/Close";
constexpr const char* kPoster = "/AdsController/AdsCanvas/CPInterstitial";
constexpr const char* kSelection = "/Canvas/LevelSelectionPanel";

class FlowScenario : public ::testing::Test, public test::RoadDriver {
 protected:
  FlowScenario() {
    std::filesystem::remove_all(dir_);
    AppOptions o;
    o.headless = true;
    o.console = true;
    o.assetDir = COACHLINE_ASSET_DIR;  // no --scene: the start scene
    o.dataDir = dir_;
    std::string why;
    EXPECT_TRUE(loadServicesEnvironment(o, why)) << why;  // assets/services/default.json
    app_ = std::make_unique<Application>(o);
    attach(*app_);
  }
  ~FlowScenario() override {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string scene() { return must("scene")["scene"]; }
  // Nothing of the advertisements' covers the game.
  bool uncovered() { return !shown("/Platform/FullScreenAd/Picture") && !shown(kPoster); }
  // `path` shown, with nothing over it.
  bool ready(const std::string& path) { return shown(path) && uncovered(); }
  // Half a second of the game, with the service work it started done.
  void tick() {
    must("services wait 5");
    must("advance 0.5");
  }
  // Closes what covers the game, as a player does: a full-screen advertisement once its close
  // button takes a press, the cross-promotion poster.
  void closeAds() {
    if (shown(kAdClose)) cmd(std::string("click ") + kAdClose);
    if (shown(kPoster)) must(std::string("click ") + kPoster + "/Close");
  }
  // The first level teaches the controls: NEXT through the lessons.
  void finishTutorial() {
    for (int i = 0; i < 10 && shown("/Canvas/Tutorial"); ++i) {
      must("click /Canvas/Tutorial/Next");
      must("frames 2");
    }
    EXPECT_FALSE(shown("/Canvas/Tutorial"));
  }
  // Ticks (closing advertisements) until `done`; false after `seconds` of game time.
  // A player looks at a drawn frame before acting, so at least one tick runs first.
  bool playUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.5) {
      closeAds();
      tick();
      if (done()) return true;
    }
    return false;
  }
  std::vector<std::string> logLines() {
    std::vector<std::string> out;
    const Json lines = must("log")["lines"];
    for (const Json& l : lines) out.push_back(l["text"]);
    return out;
  }
  std::vector<std::string> engineEvents() {
    std::vector<std::string> out;
    const Json events = must("events")["events"];
    for (const auto& e : events)
      if (e["sink"] == "engine") out.push_back(e["name"].get<std::string>());
    return out;
  }
  // How many of `wanted` appear in `seen` in that order (all of them: the whole list).
  static std::size_t inOrder(const std::vector<std::string>& seen,
                             const std::vector<std::string>& wanted, bool prefix = false) {
    std::size_t at = 0;
    for (const std::string& s : seen)
      if (at < wanted.size() && (prefix ? s.rfind(wanted[at], 0) == 0 : s == wanted[at])) ++at;
    return at;
  }

  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("cl_flow_scenario_" + std::to_string(::getpid()));
  std::unique_ptr<Application> app_;
};

TEST_F(FlowScenario, FromTheLaunchToADoubledRewardAndBackToTheMenu) {
  // The pre-splash, then the splash: the warm-up, the services chain, the consent form.
  ASSERT_EQ(scene(), "PreSplash");
  ASSERT_EQ(must("wait-scene Splash 120")["ok"], true);
  ASSERT_TRUE(playUntil([&] { return shown(kConsentAccept); }, 20));
  EXPECT_EQ(timeScale(), 0.0);  // the splash stands still behind the form
  must(std::string("click ") + kConsentAccept);
  ASSERT_TRUE(playUntil([&] { return scene() == "MainMenu"; }, 40));
  EXPECT_EQ(setting("Currency"), 500);

  // The garage, Play with the first bus, Summer, level 1.
  ASSERT_TRUE(playUntil([&] { return ready("/Canvas/MenuPanel/Garage"); }, 20));
  must("click /Canvas/MenuPanel/Garage");
  ASSERT_TRUE(playUntil([&] { return ready("/Canvas/StorePanel/Bottom/Play"); }, 20));
  must("click /Canvas/StorePanel/Bottom/Play");
  ASSERT_TRUE(playUntil([&] { return ready(std::string(kSelection) + "/ModeSelection"); }, 30));
  must(std::string("click ") + kSelection + "/ModeSelection/Summer");
  must("frames 1");
  must(std::string("click ") + kSelection + "/SummerLevelsPannel/List/Content/Level1");
  ASSERT_TRUE(playUntil([&] { return scene() == "GamePlay"; }, 20));

  // The level, driven as the level table's player drives it, to its reward.
  ASSERT_TRUE(playUntil([&] { return !frozen() && shown("/Canvas/CanvessTemp"); }, 30));
  ASSERT_TRUE(playUntil([&] { return shown("/Canvas/Tutorial"); }, 5));
  finishTutorial();
  ASSERT_TRUE(driveSummerLevel(1));
  ASSERT_TRUE(waitFor([&] { return shown("/Canvas/CompletePannel"); }, 8));
  const int reward = level_rules::levelReward(0, 1);
  EXPECT_EQ(setting("Game_Coins"), reward);

  // 2x: the rewarded advertisement, watched to its end, pays the reward twice more.
  must("advance 0.5");  // the panel comes up
  must("click /Canvas/CompletePannel/Box/Double");
  ASSERT_TRUE(waitFor([&] { return setting("Game_Coins") == 3 * reward; }, 20))
      << setting("Game_Coins");
  must(std::string("click ") + kAdClose);  // after its end
  ASSERT_TRUE(playUntil([&] { return uncovered(); }, 10));
  EXPECT_EQ(must("text /Canvas/CompletePannel/Box/Reward")["text"], std::to_string(2 * reward));

  // Back to the menu with the new balance.
  must("click /Canvas/CompletePannel/Box/MainMenu");
  ASSERT_TRUE(playUntil([&] { return scene() == "MainMenu"; }, 20));
  ASSERT_TRUE(playUntil([&] { return ready("/Canvas/MenuPanel"); }, 20));
  EXPECT_EQ(must("text /Canvas/MenuPanel/Coins/CoinsText")["text"], std::to_string(3 * reward));

  // Each part's lines and events, in order.
  const std::vector<std::string> lines = {
      "Create web view",
      "Warmed Up Success True and False",
      "Firebase Trigger",
      "FirebaseRemote Trigger",
      "FirebaseCrashlytics Trigger",
      "FirebaseAnalytics Trigger",
      "AdsController Trigger",
      "Google Mobile Ads gathering consent.",
      "Google Mobile Ads consent updated: Obtained",
      "Google Mobile Ads Initializing.",
      "Google Mobile Ads initialization complete.",
  };
  const auto seen = logLines();
  EXPECT_EQ(inOrder(seen, lines), lines.size()) << Json(seen).dump();
  const std::vector<std::string> events = {
      "Game_Started",         "SelectVehiclePanels", "Summer Level Mode Select",
      "SummerModePlay1",      "Level Complete1",     "Reward2x",
      "MainMenuSummerLevel1", "Game_Started"};
  const auto sent = engineEvents();
  EXPECT_EQ(inOrder(sent, events), events.size()) << Json(sent).dump();
}

}  // namespace
}  // namespace cl
