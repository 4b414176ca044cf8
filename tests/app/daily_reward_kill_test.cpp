// A daily-reward claim survives the game being killed during its counting delay: the claim,
// the next day and the coins owed were saved together, and the next start pays them once.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "support/services_fixture.h"

namespace cl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class DailyRewardKillTest : public ::testing::Test {
 protected:
  DailyRewardKillTest() : dir_(test::makeTempDir("cl_daily_kill")) {}
  ~DailyRewardKillTest() override { fs::remove_all(dir_); }

  // Half a second a console frame: the claim's counting delay (one step a frame) outlasts the
  // store's write-behind (at least once a second).
  std::unique_ptr<test::ChildProcess> start() {
    return std::make_unique<test::ChildProcess>(std::vector<std::string>{
        COACHLINE_BINARY_DIR "/coachline", "--headless", "--console", "--fixed-dt", "0.5",
        "--scene", "MainMenu", "--data-dir", (dir_ / "data").string()});
  }
  Json ask(test::ChildProcess& game, const std::string& command) {
    game.writeLine(command);
    auto line = game.readLine(20.0);
    EXPECT_TRUE(line) << "no answer to " << command;
    return line ? Json::parse(*line, nullptr, false) : Json();
  }
  Json setting(test::ChildProcess& game, const std::string& key) {
    return ask(game, "settings get " + key)["value"];
  }
  // What the store file holds for an int key right now, as another reader sees it; -1 for none.
  int onDisk(const std::string& key) {
    sqlite3* db = nullptr;
    int value = -1;
    const std::string file = (dir_ / "data" / "settings.db").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &q, nullptr) ==
          SQLITE_OK) {
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int(q, 0);
      }
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
  }

  fs::path dir_;
};

TEST_F(DailyRewardKillTest, AClaimKilledDuringItsDelayIsPaidOnceAtTheNextStart) {
  {
    auto game = start();
    ASSERT_TRUE(game->started());
    EXPECT_EQ(ask(*game, "utc set 2026-12-24T15:04:05Z")["ok"], true);
    EXPECT_EQ(ask(*game, "click /Canvas/MenuPanel/Corner/DailyRewards")["ok"], true);
    EXPECT_EQ(ask(*game, "frames 1")["ok"], true);
    EXPECT_EQ(ask(*game, "click /Canvas/DailyRewardsPanel/Box/Claim")["ok"], true);
    EXPECT_EQ(ask(*game, "frames 4")["ok"], true);
    EXPECT_EQ(setting(*game, "Game_Coins"), nullptr);  // still counting
    EXPECT_EQ(setting(*game, "DailyRewardPending"), 100);
    // Killed once the write-behind has committed the claim, before the coins are paid.
    for (int i = 0; i < 500 && onDisk("DailyRewardPending") != 100; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(onDisk("DailyRewardPending"), 100);
    EXPECT_EQ(onDisk("Game_Coins"), -1);
    game->kill(SIGKILL);
    const int status = game->wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  auto game = start();
  // Ten seconds later, whatever the date of the run: a new day's rules are not what is tested.
  EXPECT_EQ(ask(*game, "utc set 2026-12-24T15:04:15Z")["ok"], true);
  EXPECT_EQ(ask(*game, "frames 1")["ok"], true);
  EXPECT_EQ(setting(*game, "Game_Coins"), 100);
  EXPECT_EQ(setting(*game, "DailyRewardPending"), 0);
  EXPECT_EQ(setting(*game, "currentStreak"), 1);
  EXPECT_EQ(setting(*game, "lastClaimTime"), "2026-12-24T15:04:05Z");
  EXPECT_EQ(ask(*game, "text /Canvas/MenuPanel/Coins/CoinsText")["text"], "100");
  EXPECT_EQ(ask(*game, "advance 30")["ok"], true);
  EXPECT_EQ(setting(*game, "Game_Coins"), 100);
  EXPECT_EQ(ask(*game, "quit")["ok"], true);
}

}  // namespace
}  // namespace cl
