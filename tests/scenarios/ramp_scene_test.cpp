// Whole-program runs through the console, as a tool or a player's script would drive them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>
#include <filesystem>

#include "app/application.h"

namespace cl {
namespace {

using Json = nlohmann::json;

// Feeds the whole script to one application and returns its output as one parsed JSON value per
// line. The test pairs answer i with command i, so this relies on one output line for each
// command. A line that isn't JSON makes parse throw, which fails the test.
std::vector<Json> runConsole(const std::string& scene, const std::string& commands) {
  AppOptions o;
  o.headless = true;
  o.console = true;
  o.assetDir = COACHLINE_ASSET_DIR;
  o.scene = scene;
  // The process id keeps test processes running at the same time out of each other's data
  // directory.
  o.dataDir = std::filesystem::temp_directory_path() / ("cl_scenario_" + std::to_string(::getpid()));
  std::ostringstream out;
  {
    // The inner scope destroys the application before remove_all deletes the directory it was
    // given.
    Application app(o);
    std::istringstream in(commands);
    app.run(in, out, nullptr);
  }
  std::filesystem::remove_all(o.dataDir);
  std::vector<Json> answers;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
  return answers;
}

TEST(RampScene, TheBoxSlidesIntoTheVolumeAndTheDoorsEventPlaysItsSound) {
  auto a = runConsole("physics_ramp",
                      "get /Goal TriggerRecorder enteredCount\n"
                      "advance 4\n"
                      "get /Goal TriggerRecorder enteredCount\n"
                      "get /Goal TriggerRecorder lastEntered\n"
                      "call /Door Animator currentState\n"
                      "sounds\n"
                      "log\n");
  // The indexing below needs all seven answers, hence ASSERT. a[1] is the answer to "advance 4".
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a[0]["value"], 0);
  EXPECT_EQ(a[2]["value"], 1);
  EXPECT_EQ(a[3]["value"], "Box");
  EXPECT_EQ(a[4]["result"], "Open");
  ASSERT_EQ(a[5]["sounds"].size(), 1u);
  // The whole object is compared, so an extra key fails as much as a wrong value.
  EXPECT_EQ(a[5]["sounds"][0], (Json{{"source", "/Door"}, {"clip", "door_open"}, {"oneShot", false}}));
  for (const auto& line : a[6]["lines"]) EXPECT_NE(line["level"], "error") << line;
}

}  // namespace
}  // namespace cl
