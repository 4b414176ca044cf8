// The advertisements as a player meets them, all through the console as a script would drive
// it: the game starts in the menu (its services helper starts the advertisements); the player
// completes Summer level 2 and doubles its reward by watching the rewarded advertisement of the
// complete panel through its overlay, to its end. With the shipped services file the first
// start asks for consent, the menu shows the banner, an interstitial comes between garage and
// selection, and without network the garage is promoted over by the maker's own games.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/command_line.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "state/level_rules.h"
#include "state/play_mode.h"

namespace cl {
namespace {

using Json = nlohmann::json;

class AdsScenario : public ::testing::Test {
 protected:
  AdsScenario() {
    std::filesystem::remove_all(dir_);
    run(false);
  }
  // A run of the game on this test's data folder; `shipped`: with the shipped services file.
  void run(bool shipped) {
    app_.reset();
    AppOptions o;
    o.headless = true;
    o.console = true;
    o.assetDir = COACHLINE_ASSET_DIR;
    o.scene = "MainMenu";  // its services helper starts the chain, as the splash would
    o.dataDir = dir_;
    std::string message;
    if (shipped) {
      ASSERT_TRUE(loadServicesEnvironment(o, message)) << message;
    }
    app_ = std::make_unique<Application>(o);
  }
  ~AdsScenario() override {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  Json cmd(const std::string& line) { return Json::parse(app_->console().execute(line)); }
  Json must(const std::string& line) {
    Json r = cmd(line);
    EXPECT_EQ(r["ok"], true) << line << ": " << r.dump();
    return r;
  }
  bool shown(const std::string& path) {
    Json r = cmd("find " + path);
    return r["ok"] == true && r["activeInHierarchy"] == true;
  }
  bool frozen() { return cmd("call /Trucks/Bus0 VehicleController frozen")["result"] == true; }
  int coins() { return must("settings get Game_Coins")["value"].get<int>(); }
  bool waitFor(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      must("advance 0.1");
    }
    return done();
  }
  std::vector<std::string> eventsOf(const char* unit) {
    std::vector<std::string> out;
    const Json answer = must("services ads");
    for (const Json& e : answer["ads"])
      if (e["unit"] == unit) out.push_back(e["event"]);
    return out;
  }
  std::vector<std::string> rewardedEvents() { return eventsOf("rewarded"); }
  double timeScale() { return must("time")["timeScale"].get<double>(); }

  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("cl_ads_scenario_" + std::to_string(::getpid()));
  std::unique_ptr<Application> app_;
};

TEST_F(AdsScenario, AWatchedRewardedAdvertisementDoublesTheRewardOfACompletedLevel) {
  must("services wait 5");
  must("advance 3");  // consent not required here: the library starts, the video loads
  EXPECT_EQ(rewardedEvents(), (std::vector<std::string>{"request", "loaded"}));
  // The menu hands the play scene Summer level 2.
  for (const char* s : {"LevelNoSummer int 2", "UnlockLevelsSummer int 2", "VehicleNumber int 0",
                        "Game_Coins int 0"})
    must(std::string("settings set ") + s);
  PlayMode::DecisionValue = PlayMode::kSummer;
  app_->engine().loadSceneNow("GamePlay");
  must("advance 0.5");  // the opening cut scene holds the bus first
  ASSERT_TRUE(waitFor([&] { return !frozen() && shown("/Canvas/CanvessTemp"); }, 20));
  // Straight up the road to the stop, where the passenger boards; then to the end point.
  must("key down Up");
  ASSERT_TRUE(waitFor([&] { return frozen(); }, 20));
  must("key up Up");
  ASSERT_TRUE(waitFor([&] { return !frozen() && shown("/Canvas/SatisfactionBar"); }, 25));
  must("teleport /Trucks/Bus0 -37 0.4 -83");
  ASSERT_TRUE(waitFor([&] { return shown("/Canvas/CompletePannel"); }, 8));
  const int reward = level_rules::levelReward(0, 2);
  EXPECT_EQ(coins(), reward);
  EXPECT_EQ(must("text /Canvas/CompletePannel/Box/Reward")["text"], std::to_string(reward));

  // 2x: the curtain, then the video over everything; nothing is paid before its end.
  must("click /Canvas/CompletePannel/Box/Double");
  EXPECT_TRUE(shown("/AdsController/AdsCanvas/RewardedLoading"));
  must("advance 3.2");
  ASSERT_TRUE(shown("/Platform/FullScreenAd/Picture"));
  EXPECT_EQ(cmd("click /Canvas/CompletePannel/Box/Next")["ok"], false);  // covered
  must("advance 4");
  EXPECT_EQ(coins(), reward);
  must("advance 1.5");
  EXPECT_EQ(must("text /Canvas/CompletePannel/Box/Reward")["text"], std::to_string(2 * reward));
  EXPECT_EQ(coins(), reward + 2 * reward);
  must("click /Platform/FullScreenAd/Close");
  must("frames 2");
  EXPECT_FALSE(shown("/Platform/FullScreenAd/Picture"));
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/RewardedLoading"));
  EXPECT_EQ(must("get /Canvas/CompletePannel/Box/Double Button interactable")["value"], false);
  EXPECT_EQ(rewardedEvents(), (std::vector<std::string>{"request", "loaded", "shown", "reward",
                                                        "closed", "request"}));
}

TEST_F(AdsScenario, TheFirstStartAsksForConsentThenTheBannerAndAnInterstitialShow) {
  run(true);
  must("advance 0.5");
  must("services wait 5");  // the remote switches are in before the player's first press
  ASSERT_TRUE(shown("/Platform/ConsentForm/Card"));
  EXPECT_EQ(timeScale(), 0.0);                                    // the game waits behind the form
  EXPECT_EQ(cmd("click /Canvas/MenuPanel/Garage")["ok"], false);  // covered
  EXPECT_TRUE(must("services ads")["ads"].empty());               // nothing before consent
  must("click /Platform/ConsentForm/Card/Accept");
  must("advance 3");
  EXPECT_FALSE(shown("/Platform/ConsentForm/Card"));
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_TRUE(shown("/Platform/Banner/Ad"));

  // Garage, Play: the curtain for 2 s, then the interstitial over the selection.
  must("click /Canvas/MenuPanel/Garage");
  must("frames 2");
  EXPECT_FALSE(shown("/Platform/Banner/Ad"));  // not over the full-screen garage
  must("click /Canvas/StorePanel/Bottom/Play");
  must("advance 1");
  EXPECT_TRUE(shown("/AdsController/AdsCanvas/Loading"));
  must("advance 1.2");
  ASSERT_TRUE(shown("/Platform/FullScreenAd/Picture"));
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/Loading"));
  EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel/ModeSelection"));
  EXPECT_EQ(cmd("click /Canvas/LevelSelectionPanel/ModeSelection/Summer")["ok"], false);
  ASSERT_TRUE(waitFor([&] { return cmd("click /Platform/FullScreenAd/Close")["ok"] == true; }, 6));
  must("frames 2");
  EXPECT_FALSE(shown("/Platform/FullScreenAd/Picture"));
  must("click /Canvas/LevelSelectionPanel/ModeSelection/Summer");
  EXPECT_EQ(eventsOf("interstitial"),
            (std::vector<std::string>{"request", "loaded", "shown", "closed", "request"}));
  must("quit");

  // The consent holds on the next start; without network the garage brings the maker's own
  // games with the game stopped, and their close starts it again at its normal speed.
  run(true);
  must("services set network false");
  must("services wait 5");
  must("advance 3");
  EXPECT_FALSE(shown("/Platform/ConsentForm/Card"));
  EXPECT_EQ(timeScale(), 1.0);
  must("click /Canvas/MenuPanel/Garage");
  must("frames 2");
  ASSERT_TRUE(shown("/AdsController/AdsCanvas/CPInterstitial"));
  EXPECT_EQ(timeScale(), 0.0);
  must("click /AdsController/AdsCanvas/CPInterstitial/Close");
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/CPInterstitial"));
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_TRUE(shown("/Canvas/StorePanel"));
}

}  // namespace
}  // namespace cl
