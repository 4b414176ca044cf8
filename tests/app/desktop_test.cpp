// The game as a desktop application: an installed copy started from its desktop entry, the
// pause and the sound when the player leaves the window, the start scene's fallback, and what
// the console says when the start-up never ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/services/services_environment.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class InstalledCopyTest : public ::testing::Test {
 protected:
  InstalledCopyTest() : dir_(test::makeTempDir("cl_install")) {}
  ~InstalledCopyTest() override { fs::remove_all(dir_); }
  Json ask(test::ChildProcess& game, const std::string& command) {
    game.writeLine(command);
    auto line = game.readLine(30.0);
    EXPECT_TRUE(line) << "no answer to " << command;
    return line ? Json::parse(*line, nullptr, false) : Json();
  }
  fs::path dir_;
};

// Installed under a fresh prefix, the game starts from its desktop entry's command with the
// installed assets, goes through the start-up scenes (the player accepts the consent form) and
// reaches the menu; its data go to the XDG data folder.
TEST_F(InstalledCopyTest, StartsFromItsDesktopEntryAndReachesTheMenu) {
  const fs::path prefix = dir_ / "prefix";
  const std::string install = std::string("\"") + COACHLINE_CMAKE + "\" --install \"" +
                              COACHLINE_BINARY_DIR + "\" --prefix \"" + prefix.string() +
                              "\" > \"" + (dir_ / "install.txt").string() + "\" 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << readFile(dir_ / "install.txt");
  const fs::path assets = prefix / "share" / "coachline" / "assets";
  EXPECT_TRUE(fs::is_regular_file(assets / "scenes" / "start.txt"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/256x256/apps/coachline.png"));
  const std::string entry = readFile(prefix / "share/applications/coachline.desktop");
  std::smatch exec;
  ASSERT_TRUE(std::regex_search(entry, exec, std::regex("\\nExec=([^\\n]+)"))) << entry;
  EXPECT_NE(entry.find("\nIcon=coachline\n"), std::string::npos);
  EXPECT_EQ(fs::path(exec[1].str()), prefix / "bin" / "coachline");

  const std::string version =
      "\"" + exec[1].str() + "\" --version > \"" + (dir_ / "version.txt").string() + "\"";
  ASSERT_EQ(std::system(version.c_str()), 0);
  EXPECT_TRUE(std::regex_match(readFile(dir_ / "version.txt"),
                               std::regex("coachline [0-9]+\\.[0-9]+\\.[0-9]+\\n")));

  test::ChildProcess game(
      {exec[1].str(), "--headless", "--console"},
      {"XDG_DATA_HOME=" + (dir_ / "data").string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
       "HOME=" + dir_.string()});
  ASSERT_TRUE(game.started());
  EXPECT_EQ(ask(game, "scene")["scene"], "PreSplash");
  bool menu = false;
  for (int i = 0; i < 200 && !menu; ++i) {
    ask(game, "services wait 5");
    ask(game, "advance 0.5");
    if (ask(game, "find /Platform/ConsentForm/Card/Accept")["activeInHierarchy"] == true) {
      EXPECT_EQ(ask(game, "click /Platform/ConsentForm/Card/Accept")["ok"], true);
    }
    menu = ask(game, "scene")["scene"] == "MainMenu";
  }
  EXPECT_TRUE(menu);
  bool fromInstalled = false;
  const Json lines = ask(game, "log")["lines"];
  for (const Json& l : lines)
    fromInstalled = fromInstalled || l["text"] == "Assets: " + assets.string();
  EXPECT_TRUE(fromInstalled);
  EXPECT_EQ(ask(game, "quit")["ok"], true);
  EXPECT_EQ(game.wait(), 0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "coachline" / "settings.db"));
}

// An in-process run on the console, on the repository's assets.
class DesktopTest : public ::testing::Test {
 protected:
  ~DesktopTest() override {
    app_.reset();
    fs::remove_all(dir_);
  }
  void start(const std::string& scene, const std::string& services = "{}",
             const fs::path& assets = COACHLINE_ASSET_DIR) {
    AppOptions o;
    o.headless = true;
    o.console = true;
    o.assetDir = assets;
    o.dataDir = dir_ / "data";
    o.scene = scene;
    o.services = parseServicesEnvironment(services, "test").environment;
    app_ = std::make_unique<Application>(o);
  }
  Json cmd(const std::string& line) { return Json::parse(app_->console().execute(line)); }
  bool shown(const std::string& path) { return cmd("find " + path)["activeInHierarchy"] == true; }
  double timeScale() { return cmd("time")["timeScale"].get<double>(); }
  int events(const std::string& name) {
    int n = 0;
    const Json list = cmd("events")["events"];
    for (const Json& e : list) n += e["name"] == name ? 1 : 0;
    return n;
  }

  fs::path dir_ = fs::temp_directory_path() / ("cl_desktop_" + std::to_string(::getpid()));
  std::unique_ptr<Application> app_;
};

// Leaving the window mutes the game and, in a level, presses its pause button: game time stops
// behind the pause panel. Coming back brings the sound back; the game stays paused until the
// player resumes. A level already stopped is left as it is.
TEST_F(DesktopTest, LeavingTheWindowPausesTheLevelAndMutesUntilThePlayerIsBack) {
  start("GamePlay", R"({"ads": {"init": "fail"}})");  // no app-open advertisement on return
  cmd("advance 0.5");  // the opening cut scene hides the driving controls first
  for (int i = 0; i < 300 && !shown("/Canvas/CanvessTemp/Pause"); ++i) cmd("advance 0.1");
  ASSERT_TRUE(shown("/Canvas/CanvessTemp/Pause"));
  ASSERT_EQ(timeScale(), 1.0);
  struct Case {
    const char* leave;
    const char* back;
  };
  for (const Case c : {Case{"blur", "focus"}, Case{"minimise", "restore"}}) {
    SCOPED_TRACE(c.leave);
    const int pauses = events("PauseSummerLevel1");
    EXPECT_EQ(cmd(std::string("window ") + c.leave)["muted"], true);
    EXPECT_TRUE(shown("/Canvas/PausePannel"));
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_EQ(events("PauseSummerLevel1"), pauses + 1);
    EXPECT_EQ(cmd(std::string("window ") + c.back)["muted"], false);
    cmd("advance 1");
    EXPECT_TRUE(shown("/Canvas/PausePannel"));
    EXPECT_EQ(timeScale(), 0.0);
    // Leaving again while paused: no second pause.
    cmd(std::string("window ") + c.leave);
    EXPECT_EQ(events("PauseSummerLevel1"), pauses + 1);
    cmd(std::string("window ") + c.back);
    ASSERT_EQ(cmd("click /Canvas/PausePannel/Resume")["ok"], true);
    EXPECT_EQ(timeScale(), 1.0);
    cmd("advance 0.5");
  }
}

TEST_F(DesktopTest, OutsideALevelLeavingTheWindowOnlyMutes) {
  start("MainMenu");
  cmd("advance 1");
  const double scale = timeScale();
  EXPECT_EQ(cmd("window blur")["muted"], true);
  EXPECT_EQ(timeScale(), scale);
  EXPECT_EQ(cmd("window focus")["muted"], false);
}

// A start file naming a scene that is not there: an error line, and the pre-splash scene.
TEST_F(DesktopTest, AStartFileNamingAMissingSceneFallsBackToThePreSplash) {
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets / "scenes");
  for (const auto& e : fs::directory_iterator(COACHLINE_ASSET_DIR))
    if (e.path().filename() != "scenes")
      fs::create_directory_symlink(e.path(), assets / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(COACHLINE_ASSET_DIR) / "scenes"))
    if (e.path().extension() == ".json")
      fs::create_symlink(e.path(), assets / "scenes" / e.path().filename());
  std::ofstream(assets / "scenes" / "start.txt") << "Nowhere\n";
  start("", "{}", assets);
  EXPECT_EQ(cmd("scene")["scene"], "PreSplash");
  EXPECT_TRUE(app_->engine().log().contains("Start scene \"Nowhere\" named in"));
  EXPECT_TRUE(app_->engine().log().contains("does not exist; starting in \"PreSplash\""));
}

// A warm-up that never answers holds the splash (it has no time-out): the console says so.
TEST_F(DesktopTest, WaitSceneSaysTheSplashWaitsForTheWarmUp) {
  start("", R"({"webview": "hang"})");
  ASSERT_EQ(cmd("wait-scene Splash 60")["ok"], true);
  const Json r = cmd("wait-scene MainMenu 40");
  EXPECT_EQ(r["ok"], false);
  EXPECT_NE(r["error"].get<std::string>().find("the splash waits for the web-view warm-up"),
            std::string::npos)
      << r.dump();
  const Json w = cmd("services wait 0.2");
  EXPECT_EQ(w["ok"], false);
  EXPECT_NE(w["error"].get<std::string>().find("web-view warm-up"), std::string::npos) << w.dump();
}

}  // namespace
}  // namespace cl
