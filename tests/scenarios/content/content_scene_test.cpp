// The play content loads cleanly and plays: scenes built from the prefabs and the level table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/application.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "state/play_mode.h"

namespace cl {
namespace {

using Json = nlohmann::json;

struct Played {
  // One parsed answer per command, in order from 0, with the answer to the added "log" last. The
  // tests index by counting commands, so inserting a command shifts the indexes after it.
  std::vector<Json> answers;
  std::vector<std::string> errors;
};

// One program run: the settings first, then the scene in the play mode, then the commands.
Played play(const std::string& scene, int mode, const std::string& settings,
            const std::string& commands) {
  AppOptions o;
  o.headless = true;
  o.console = true;
  o.assetDir = COACHLINE_ASSET_DIR;
  o.scene = "ConsoleTest";
  o.dataDir = std::filesystem::temp_directory_path() / ("cl_content_" + std::to_string(::getpid()));
  std::filesystem::remove_all(o.dataDir);
  Played run;
  std::ostringstream out;
  {
    Application app(o);
    std::istringstream pre(settings);
    std::ostringstream ignored;
    // Saved keys are read when the scene starts, so they go in before it is entered.
    for (std::string line; std::getline(pre, line);) {
      std::istringstream one(line + "\n");
      app.run(one, ignored, nullptr);
    }
    PlayMode::DecisionValue = mode;
    app.engine().loadSceneNow(scene);
    std::istringstream in(commands + "log\n");
    app.run(in, out, nullptr);
  }
  std::filesystem::remove_all(o.dataDir);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.answers.push_back(Json::parse(line));
  for (const auto& l : run.answers.back()["lines"])
    if (l["level"] == "error") run.errors.push_back(l["text"]);
  return run;
}

TEST(Content, TestTrackLoadsCleanAndTheBusDrivesOnTheUpKey) {
  Played r = play(
      "TestTrack", PlayMode::kSummer, "",
      "advance 1\nkey down Up\nadvance 5\nkey up Up\nget /World/Bus0 VehicleController speedKmh\n");
  EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors.front());
  EXPECT_GT(r.answers[4]["value"].get<double>(), 25.0);
}

TEST(Content, EveryPlayModeOfGamePlayLoadsClean) {
  for (int mode : {PlayMode::kSummer, PlayMode::kWinter, PlayMode::kFree}) {
    Played r =
        play("GamePlay", mode,
             "settings set LevelNoSummer int 7\nsettings set LevelNoWinter int 9\n", "advance 5\n");
    EXPECT_TRUE(r.errors.empty()) << "mode " << mode << ": "
                                  << (r.errors.empty() ? "" : r.errors.front());
  }
}

// The first level's tutorial stays under the panels: a pause during it takes the presses.
TEST(Content, ThePausePanelIsOverTheTutorialAndTakesItsPresses) {
  Played r = play("GamePlay", PlayMode::kSummer, "settings set LevelNoSummer int 1\n",
                  "advance 12\nfind /Canvas/Tutorial\nclick /Canvas/CanvessTemp/Pause\nframes 2\n"
                  "click /Canvas/Tutorial/Next\nclick /Canvas/PausePannel/Resume\n");
  EXPECT_EQ(r.answers[1]["activeInHierarchy"], true);
  EXPECT_EQ(r.answers[2]["ok"], true) << r.answers[2].dump();
  EXPECT_EQ(r.answers[4]["error"], "covered by /Canvas/PausePannel") << r.answers[4].dump();
  EXPECT_EQ(r.answers[5]["ok"], true) << r.answers[5].dump();
}

// A game controller's Start pauses a level and resumes it, as Escape does.
TEST(Content, ControllerStartPausesAndResumesALevel) {
  Played r = play("GamePlay", 0, "settings set LevelNoSummer int 4",
                  "advance 12\npad down Start\nframes 2\npad up Start\n"
                  "find /Canvas/PausePannel\ntime\n"
                  "pad down Start\nframes 2\npad up Start\n"
                  "find /Canvas/PausePannel\ntime\n");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  EXPECT_EQ(r.answers[4]["active"], true) << r.answers[4].dump();
  EXPECT_EQ(r.answers[5]["timeScale"], 0.0) << r.answers[5].dump();
  EXPECT_EQ(r.answers[9]["active"], false) << r.answers[9].dump();
  EXPECT_EQ(r.answers[10]["timeScale"], 1.0) << r.answers[10].dump();
}

TEST(Content, SummerLevelFourPicksUpThePassengerAndPaysAtTheEndPoint) {
  Played r = play("GamePlay", PlayMode::kSummer, "settings set LevelNoSummer int 4\n",
                  "advance 8\n"
                  "text /Canvas/MessagePannel/Message_Text\n"
                  "key down Up\nadvance 6\nkey up Up\n"
                  "call /Trucks/Bus0 VehicleController frozen\n"
                  "advance 6\n"
                  "find /Trucks/Bus0/Passenger0\n"
                  "key down Up\nadvance 14\nkey up Up\nadvance 7\n"
                  "settings get Game_Coins\n"
                  "time\n"
                  "call /Canvas/CompletePannel/Box Animator stateTime\n");
  EXPECT_EQ(r.answers[1]["text"], "Pick up passenger from given location");
  EXPECT_EQ(r.answers[5]["result"], true) << "held at the pickup";
  EXPECT_EQ(r.answers[7]["ok"], true) << "boarded: the passenger rides in the bus";
  EXPECT_EQ(r.answers[12]["value"], 390);
  // The complete panel pops up in real time, game time being stopped.
  EXPECT_EQ(r.answers[13]["timeScale"], 0.0);
  EXPECT_GT(r.answers[14]["result"].get<double>(), 0.5);
}

TEST(Content, WinterLevelOneStartsHeldIsReleasedByItsHelperAndFinishesBeforeTheClock) {
  Played r = play("GamePlay", PlayMode::kWinter, "settings set LevelNoWinter int 1\n",
                  "advance 1\n"
                  "call /Trucks/Bus0 VehicleController frozen\n"
                  "find /TimeLapMode/WinterLevel1/StartHelper\n"
                  "advance 1\n"
                  "call /Trucks/Bus0 VehicleController frozen\n"
                  "find /Canvas/CanvessTemp\n"
                  "key down Up\nadvance 12\nkey up Up\nadvance 1\n"
                  "find /Canvas/CompletePannel\n");
  EXPECT_EQ(r.answers[1]["result"], true);
  EXPECT_EQ(r.answers[2]["activeInHierarchy"], true) << "the start banner is up";
  EXPECT_EQ(r.answers[4]["result"], false);
  EXPECT_EQ(r.answers[5]["activeInHierarchy"], true);
  EXPECT_EQ(r.answers[10]["activeInHierarchy"], true);
}

// Free mode starts on a straight road that runs out of the town: with the accelerator held the
// bus meets the edge of the world and stays on the land, never faster than its top speed.
TEST(Content, FreeModeBusKeepsToTheLandAndItsTopSpeedWithTheAcceleratorHeld) {
  AppOptions o;
  o.headless = true;
  o.console = true;
  o.assetDir = COACHLINE_ASSET_DIR;
  o.scene = "ConsoleTest";
  o.dataDir =
      std::filesystem::temp_directory_path() / ("cl_content_free_" + std::to_string(::getpid()));
  std::filesystem::remove_all(o.dataDir);
  {
    Application app(o);
    PlayMode::DecisionValue = PlayMode::kFree;
    ASSERT_TRUE(app.engine().loadSceneNow("GamePlay"));
    SceneObject* bus = app.engine().find("/Trucks/Bus0");
    ASSERT_NE(bus, nullptr);
    auto* controller = bus->getComponent<VehicleController>();
    app.console().run("key down Up");
    float fastest = 0.0f, lowest = 1e9f;
    for (int frame = 0; frame < 40 * 60; ++frame) {
      app.engine().runFrames(1);
      fastest = std::max(fastest, controller->speedKmh);
      lowest = std::min(lowest, bus->transform().position().y);
    }
    EXPECT_GT(bus->transform().position().z, 200.0f) << "drove up to the edge";
    EXPECT_GT(lowest, -1.0f) << "fell off the world";
    EXPECT_LE(fastest, controller->topSpeedKmh + 0.5f);
  }
  std::filesystem::remove_all(o.dataDir);
}

// Every tag below an object, inactive ones included.
void collectTags(const SceneObject& o, std::set<std::string>& tags) {
  tags.insert(o.tag());
  for (const Transform* child : o.transform().children()) collectTags(child->object(), tags);
}

// A Summer level must end in an outcome the rules pay for and that closes the level: an end
// point or a car wash (a reward, the level-open flag, game time stopped), or the station
// mission of Summer level 3 (repair) or 5 (fuel). A finish volume pays nothing and leaves the
// level open, so none belongs in a Summer level.
TEST(Content, EverySummerLevelEndsInAnOutcomeThatPays) {
  AppOptions o;
  o.headless = true;
  o.console = true;
  o.assetDir = COACHLINE_ASSET_DIR;
  o.scene = "GamePlay";
  o.playMode = PlayMode::kFree;  // any mode builds the same level objects
  Application app(o);
  SceneObject* summer = app.engine().find("/LevelsMode");
  ASSERT_TRUE(summer);
  ASSERT_EQ(summer->transform().childCount(), 20u);
  for (std::size_t i = 0; i < summer->transform().childCount(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::set<std::string> tags;
    collectTags(summer->transform().child(i)->object(), tags);
    const bool pays = tags.count("EndPoint") || tags.count("EndPointCarWash") ||
                      (n == 3 && tags.count("RepairStation")) ||
                      (n == 5 && tags.count("GasStation"));
    EXPECT_TRUE(pays) << "Summer level " << n << " has no paying end";
    EXPECT_FALSE(tags.count("Finish")) << "Summer level " << n << " ends at a finish volume";
  }
}

}  // namespace
}  // namespace cl
