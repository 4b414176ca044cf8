// A player's road through the menu, all through the console as a script would drive it: the
// game starts in the menu, the garage sells bus 1, Play hands it to the selection, and the
// play scene's menu button comes back to a menu with one sound manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "scenarios/support/road_driver.h"

namespace cl {
namespace {

using Json = nlohmann::json;

class MenuScenario : public ::testing::Test {
 protected:
  MenuScenario() {
    std::filesystem::remove_all(dir_);
    app_ = test::menuRun(dir_);
  }
  ~MenuScenario() override {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  Json cmd(const std::string& line) { return Json::parse(app_->console().execute(line)); }
  Json must(const std::string& line) {
    Json r = cmd(line);
    EXPECT_EQ(r["ok"], true) << line << ": " << r.dump();
    return r;
  }
  bool shown(const std::string& path) { return must("find " + path)["activeInHierarchy"] == true; }

  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("cl_menu_scenario_" + std::to_string(::getpid()));
  std::unique_ptr<Application> app_;
};

TEST_F(MenuScenario, BuyBusOneInTheGarageAndTakeItToTheSelection) {
  EXPECT_EQ(must("scene")["scene"], "MainMenu");
  must("settings set Game_Coins int 2000");
  must("frames 10");
  must("services wait 5");  // the services chain has turned the analytics service on
  must("click /Canvas/MenuPanel/Garage");
  must("frames 2");
  EXPECT_TRUE(shown("/Canvas/StorePanel"));
  EXPECT_FALSE(shown("/Canvas/MenuPanel"));
  must("click /Canvas/StorePanel/Next");
  must("frames 20");
  EXPECT_EQ(must("text /Canvas/StorePanel/Bottom/Buy/Price/PriceText")["text"], "1500");
  EXPECT_EQ(cmd("click /Canvas/StorePanel/Bottom/Play")["error"], "hidden");  // not owned yet
  must("click /Canvas/StorePanel/Bottom/Buy");
  must("frames 1");
  must("click /Canvas/StorePanel/BuyDlg/Box/Yes");
  must("frames 1");
  EXPECT_EQ(must("settings get Game_Coins")["value"], 500);
  EXPECT_EQ(must("settings get _VehicleType1")["value"], 0);
  EXPECT_EQ(must("text /Canvas/StorePanel/TopBar/Coins/CoinsText")["text"], "500");
  must("click /Canvas/StorePanel/Bottom/Play");
  must("advance 2.1");  // the interstitial's curtain first
  EXPECT_EQ(must("settings get VehicleNumber")["value"], 1);
  EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel/ModeSelection"));
  EXPECT_FALSE(shown("/Canvas/StorePanel"));
  // The menu's start comes before the services' check; what follows reaches both sinks, and
  // the garage's Play only the service's.
  EXPECT_EQ(must("events")["events"], Json::parse(R"([{"sink": "engine", "name": "Game_Started"},
      {"sink": "engine", "name": "SelectVehiclePanels"},
      {"sink": "service", "name": "SelectVehiclePanels"},
      {"sink": "service", "name": "Go_To_Mode_Selection"}])"));
}

// The back button of a phone: Escape or a game controller's B closes the panel in front, and on
// the main panel asks whether to leave.
TEST_F(MenuScenario, EscapeAndTheControllersBGoBack) {
  must("frames 10");
  must("click /Canvas/MenuPanel/Settings");
  must("frames 1");
  ASSERT_TRUE(shown("/Canvas/SeetingPanel"));
  must("pad down B");
  must("frames 2");
  must("pad up B");
  EXPECT_FALSE(shown("/Canvas/SeetingPanel"));
  EXPECT_FALSE(shown("/Canvas/QuitPanel"));  // one press: the main panel's back waits for the next
  must("key down Escape");
  must("frames 2");
  must("key up Escape");
  EXPECT_TRUE(shown("/Canvas/QuitPanel"));
}

TEST_F(MenuScenario, ThePlaySceneMenuButtonReachesTheMenuWithOneSoundManager) {
  must("advance 0.5");
  must("settings set LevelNoSummer int 1");
  app_->engine().loadSceneNow("GamePlay");
  must("advance 1");
  must("call /GameController GameController GenericFuntctionGameController MainMenu");
  must("wait-scene MainMenu 5");
  must("advance 0.5");
  EXPECT_TRUE(shown("/Canvas/MenuPanel"));
  Json tree = must("tree / 1")["tree"];
  int managers = 0;
  std::function<void(const Json&)> count = [&](const Json& node) {
    if (node.contains("components"))
      for (const auto& c : node["components"]) managers += c == "SoundManager" ? 1 : 0;
    if (node.contains("children"))
      for (const auto& child : node["children"]) count(child);
  };
  for (const auto& root : tree) count(root);
  EXPECT_EQ(managers, 1) << tree.dump();
  // The menu's own track plays on the run's sound manager.
  Json sounds = must("sounds")["sounds"];
  ASSERT_FALSE(sounds.empty());
  bool menuMusic = false;
  for (const auto& s : sounds) menuMusic = menuMusic || s["clip"] == "menu_music";
  EXPECT_TRUE(menuMusic) << sounds.dump();
}

}  // namespace
}  // namespace cl
