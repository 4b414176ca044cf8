/*
 * Plays the program against a local HTTP server that hands out the remote configuration and
 * collects events and crash reports. The test writes a services file pointing at that server,
 * starts the game as a child process, sends console commands through ask() and follows progress in
 * the game's log. Service work advances when the console is told to wait, so waitForLog()
 * alternates such commands with looks at the log. The data folder outlives a game process, which
 * is how a second start finds the report left by the first.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <fstream>

#include "support/services_fixture.h"

namespace cl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The program itself against a local configuration server, collector and crash upload.
class ServicesEndToEndTest : public ::testing::Test {
 protected:
  ServicesEndToEndTest() : dir_(test::makeTempDir("cl_services_e2e")) {}
  ~ServicesEndToEndTest() override { fs::remove_all(dir_); }

  std::unique_ptr<test::ChildProcess> start(const std::string& servicesFile) {
    return std::make_unique<test::ChildProcess>(
        std::vector<std::string>{COACHLINE_BINARY_DIR "/coachline", "--headless", "--console",
                                 "--scene", "MainMenu", "--data-dir", (dir_ / "data").string(),
                                 "--services", servicesFile},
        std::vector<std::string>{test::withoutSanitizerSignalHandlers()});
  }
  // With no line within ten seconds the caller gets a null value. Looking up a key in it gives
  // null again, so the caller's comparison fails instead of throwing.
  Json ask(test::ChildProcess& game, const std::string& command) {
    game.writeLine(command);
    auto line = game.readLine(10.0);
    EXPECT_TRUE(line) << "no answer to " << command;
    return line ? Json::parse(*line, nullptr, false) : Json();
  }
  std::vector<std::string> logLines(test::ChildProcess& game) {
    std::vector<std::string> out;
    // Kept in a variable because the loop refers into it; a temporary returned by ask() would be
    // gone before the first line is read.
    Json answer = ask(game, "log");
    for (const Json& l : answer["lines"]) out.push_back(l["text"]);
    return out;
  }
  // Searches all the lines the log command returns, so text logged before the call counts as well.
  bool logHas(test::ChildProcess& game, const std::string& text) {
    for (const std::string& l : logLines(game))
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Lets the game run its service work until the log shows `text`.
  bool waitForLog(test::ChildProcess& game, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      ask(game, "services wait 2");
      if (logHas(game, text)) return true;
      // Polling and the server run on real time. The sleeps alone allow 200 x 20 ms = 4 s before
      // giving up, and the commands add to that.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string writeServices(const Json& services) {
    fs::path file = dir_ / "services.json";
    std::ofstream(file) << services.dump(2);
    return file.string();
  }

  fs::path dir_;
  test::TestHttpServer server;
};

TEST_F(ServicesEndToEndTest, TheGameRunsTheChainFollowsTheServerAndReportsItsCrash) {
  server.setDocument(R"({"Banner": false, "VersionUpdate": 1.3, "InternetWarning": true})");
  // The short poll interval lets a document changed later in the test reach the running game
  // within the time waitForLog() allows.
  std::string services =
      writeServices({{"remoteConfig", {{"url", server.url("/config")}, {"pollS", 0.05}}},
                     {"analytics", {{"collectorUrl", server.url("/collect")}}},
                     {"crash", {{"uploadUrl", server.url("/crash")}}}});
  auto game = start(services);
  ASSERT_TRUE(game->started());
  ask(*game, "frames 1");
  ASSERT_TRUE(waitForLog(*game, "Remote data loaded and ready for use."));
  std::vector<std::string> chain;
  for (const std::string& l : logLines(*game))
    if (l.find("Trigger") != std::string::npos) chain.push_back(l);
  // Compared as a whole list, so a step that is missing, repeated or out of order fails.
  EXPECT_EQ(chain, (std::vector<std::string>{
                       "Firebase Trigger", "FirebaseRemote Trigger", "FirebaseCrashlytics Trigger",
                       "FirebaseAnalytics Trigger", "AdsController Trigger"}));
  EXPECT_EQ(ask(*game, "services remote")["remote"]["active"]["VersionUpdate"], 1.3);

  // The switches hold the server's values: version 1.2 is older than the published 1.3.
  const std::string panel = "/AdsController/AdsCanvas/UpdatePanel/Dialog";
  ask(*game, "call /AdsController AdsController IsUpdateVersionAvailable");
  EXPECT_EQ(ask(*game, "find " + panel)["active"], true);

  // A value changed on the server reaches the running game.
  server.setDocument(R"({"Banner": false, "VersionUpdate": 1.0, "InternetWarning": true})");
  // The published version falls from 1.3 to 1.0. The game's 1.2 is then no longer older, and the
  // same call must now hide the panel it showed before.
  ASSERT_TRUE(waitForLog(*game, "Updated keys: VersionUpdate"));
  ASSERT_TRUE(waitForLog(*game, "Last fetch time"));
  ask(*game, "services wait 2");
  ask(*game, "call /AdsController AdsController IsUpdateVersionAvailable");
  EXPECT_EQ(ask(*game, "find " + panel)["active"], false);

  // Events reach the collector: the menu's start, and one sent to the service now.
  ask(*game, "call /Services FirebaseHandler _SendEvents SettingPanle");
  // Both name and sink must match, since events of the "engine" sink reach the same collector.
  auto arrived = [&] {
    for (const Json& e : server.events())
      if (e["name"] == "SettingPanle" && e["sink"] == "service") return true;
    return false;
  };
  for (int i = 0; i < 300 && !arrived(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(arrived());
  EXPECT_EQ(server.events()[0]["name"], "Game_Started");
  EXPECT_EQ(server.events()[0]["sink"], "engine");

  // A crash leaves a report...
  game->kill(SIGSEGV);
  // A wait status rather than an exit code: it must show that the signal itself ended the process,
  // so a handler that writes the report may not turn the crash into a normal exit.
  int status = game->wait();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
  ASSERT_EQ(
      std::distance(fs::directory_iterator(dir_ / "data" / "crashes"), fs::directory_iterator()),
      1);
  // The dying process writes its report to disk and sends nothing; the upload belongs to the next
  // start.
  EXPECT_TRUE(server.reports().empty());

  // ...that the next start finds and uploads once the chain has turned reporting on.
  game = start(services);
  ask(*game, "frames 1");
  ASSERT_TRUE(waitForLog(*game, "Crash reporting: uploaded crash-"));
  EXPECT_TRUE(logHas(*game, "Crash reporting: found 1 report from an earlier run"));
  // The report goes up once, and its body names the signal sent above.
  ASSERT_EQ(server.reports().size(), 1u);
  EXPECT_NE(server.reports()[0].body.find("signal: SIGSEGV (11)"), std::string::npos);
  EXPECT_EQ(ask(*game, "quit")["ok"], true);
  EXPECT_EQ(game->wait(), 0);
}

TEST_F(ServicesEndToEndTest, ABadServicesFileStopsTheProgramNamingTheFileAndLine) {
  std::ofstream(dir_ / "bad.json") << "{\n  \"network\": false\n  \"appVersion\": \"1.3\"\n}\n";
  struct Case {
    std::string file, message;
  };
  const Case cases[] = {
      {(dir_ / "bad.json").string(), (dir_ / "bad.json").string() + ":3:"},
      {(dir_ / "missing.json").string(), "missing.json: cannot read the services file"}};
  for (const Case& c : cases) {
    // With /dev/null as input, a program that wrongly accepted the file would meet the end of its
    // commands at once instead of waiting for the terminal.
    std::string cmd = "\"" COACHLINE_BINARY_DIR "/coachline\" --headless --console --services \"" +
                      c.file + "\" < /dev/null 2> \"" + (dir_ / "err.txt").string() + "\"";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir_ / "err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace cl
