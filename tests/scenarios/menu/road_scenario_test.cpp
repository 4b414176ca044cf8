// The road of one level as a player meets it, through the console: menu, garage, Play, the
// selection, Summer level 4, the level driven to its end, Next to level 5, its menu button,
// and the menu again with the new balance. After the start the script only clicks buttons,
// drives with keys and teleports along the road, and waits; every scene change shows a
// loading panel the whole time, and each scene plays its own music.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/engine/engine.h"
#include "scenarios/support/road_driver.h"

namespace cl {
namespace {

using Json = nlohmann::json;
using test::RoadPoint;

constexpr const char* kSelection = "/Canvas/LevelSelectionPanel";
constexpr const char* kMenuLoading = "/Canvas/LevelSelectionPanel/LoadingPanel";
constexpr const char* kPlayLoading = "/Canvas/LoadingPanel";
constexpr double kFrame = 1.0 / 60;

class RoadScenario : public ::testing::Test, public test::RoadDriver {
 protected:
  RoadScenario() { std::filesystem::remove_all(dir_); }
  ~RoadScenario() override {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  // A run of the game from its start scene on this test's data folder.
  void run() {
    app_.reset();
    app_ = test::menuRun(dir_);
    attach(*app_);
  }
  // Frames until `path` is hidden or the scene is another; the seconds that took, checking
  // that the loading panel stayed up each frame until then. -1 when it never ended.
  double loadingUntil(const std::string& panel, const std::string& scene) {
    const int frames0 = static_cast<int>(app_->engine().frameCount());
    for (int i = 0; i < 600; ++i) {
      if (app_->engine().sceneName() != scene || !shown(panel)) {
        return (static_cast<int>(app_->engine().frameCount()) - frames0) * kFrame;
      }
      must("frames 1");
    }
    return -1;
  }
  // The track the run's music source was last started with.
  std::string music() {
    const Json sounds = must("sounds")["sounds"];
    std::string last;
    for (const auto& s : sounds)
      if (s["oneShot"] == false && s["source"] == "/SoundManager/Music")
        last = s["clip"].get<std::string>();
    return last;
  }
  std::vector<std::string> engineEvents() {
    const Json events = must("events")["events"];
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e["sink"] == "engine") out.push_back(e["name"].get<std::string>());
    return out;
  }
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("cl_road_scenario_" + std::to_string(::getpid()));
  std::unique_ptr<Application> app_;
};

TEST_F(RoadScenario, FromTheMenuThroughTwoLevelsAndBackWithTheNewBalance) {
  // An earlier run left levels 1 to 4 open and 120 coins.
  run();
  must("settings set UnlockLevelsSummer int 4");
  must("settings set Game_Coins int 120");
  must("quit");
  run();
  ASSERT_EQ(must("scene")["scene"], "MainMenu");
  must("advance 0.5");
  EXPECT_EQ(music(), "menu_music");

  // Garage, then Play with the owned first bus: the selection's mode cards.
  must("click /Canvas/MenuPanel/Garage");
  must("frames 2");
  // The advertisement's curtain first; an interstitial, when one is up, is closed as soon as
  // its close button takes a press.
  must("click /Canvas/StorePanel/Bottom/Play");
  EXPECT_EQ(setting("VehicleNumber", -1), 0);
  ASSERT_TRUE(waitFor([&] { return shown(std::string(kSelection) + "/ModeSelection"); }, 3));
  if (shown("/Platform/FullScreenAd/Picture")) {
    ASSERT_TRUE(
        waitFor([&] { return cmd("click /Platform/FullScreenAd/Close")["ok"] == true; }, 8));
  }
  must("frames 2");

  // Summer, level 4: the loading panel stays up until the play scene is in.
  must(std::string("click ") + kSelection + "/ModeSelection/Summer");
  must("frames 1");
  must(std::string("click ") + kSelection + "/SummerLevelsPannel/List/Content/Level4");
  EXPECT_EQ(setting("LevelNoSummer"), 4);
  ASSERT_TRUE(shown(kMenuLoading));
  EXPECT_NEAR(loadingUntil(kMenuLoading, "MainMenu"), 1.5, 2 * kFrame);
  ASSERT_EQ(must("scene")["scene"], "GamePlay");
  EXPECT_EQ(must("get /GameController GameController LevelModeNo")["value"], 3);

  // The level as a player drives it: its own music, the pickup, the end point, the reward.
  advance(0.5);
  EXPECT_EQ(music(), "music_1");
  ASSERT_TRUE(waitFor([&] { return !frozen() && shown("/Canvas/CanvessTemp"); }, 20));
  ASSERT_TRUE(driveSummerLevel(4));
  ASSERT_TRUE(waitFor([&] { return shown("/Canvas/CompletePannel"); }, 8));
  EXPECT_EQ(setting("Game_Coins"), 120 + 390);
  EXPECT_EQ(setting("UnlockLevelsSummer"), 5);

  // Next: level 5 behind the play scene's loading panel.
  must("click /Canvas/CompletePannel/Box/Next");
  EXPECT_EQ(setting("LevelNoSummer"), 5);
  ASSERT_TRUE(shown(kPlayLoading));
  EXPECT_NEAR(loadingUntil(kPlayLoading, "GamePlay"), 1.5, 2 * kFrame);
  EXPECT_EQ(must("get /GameController GameController LevelModeNo")["value"], 4);
  EXPECT_FALSE(shown("/Canvas/CompletePannel"));

  // Its menu button, from the pause panel, back to the menu with the new balance.
  advance(0.5);
  ASSERT_TRUE(waitFor([&] { return !frozen() && shown("/Canvas/CanvessTemp/Pause"); }, 20));
  must("click /Canvas/CanvessTemp/Pause");
  must("click /Canvas/PausePannel/MainMenu");
  ASSERT_TRUE(shown(kPlayLoading));
  EXPECT_NEAR(loadingUntil(kPlayLoading, "GamePlay"), 1.5, 2 * kFrame);
  ASSERT_EQ(must("scene")["scene"], "MainMenu");
  must("advance 0.5");
  EXPECT_EQ(must("text /Canvas/MenuPanel/Coins/CoinsText")["text"], std::to_string(120 + 390));
  EXPECT_EQ(music(), "menu_music");

  const std::vector<std::string> events = engineEvents();
  const std::vector<std::string> milestones = {
      "Game_Started",    "SelectVehiclePanels", "Summer Level Mode Select",
      "SummerModePlay4", "Level Complete4",     "NextSummerLevel5",
      "SummerModePlay5", "PauseSummerLevel5",   "MainMenuSummerLevel5",
      "Game_Started"};
  std::size_t at = 0;
  for (const std::string& e : events)
    if (at < milestones.size() && e == milestones[at]) ++at;
  EXPECT_EQ(at, milestones.size()) << "events in order: " << Json(events).dump();
}

}  // namespace
}  // namespace cl
