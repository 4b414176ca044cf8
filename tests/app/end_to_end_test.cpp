/*
 * Drives the built program as a separate process and judges it by its JSON answers, its error
 * output and the settings database it leaves behind. run() writes the commands to a file, lets the
 * shell redirect input and output, waits for the end and parses what was printed. A second run()
 * in a test is a new process on the same data folder, so a value it reads back has come from disk.
 * The kill test forks the program with pipes instead, because it must look into the database while
 * the game is still alive.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace cl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs the built program on a temporary data folder, feeding it console commands.
class EndToEndTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run side by side apart. The folder is
  // removed before it is made, since settings left by an interrupted run under the same id would
  // change the answers.
  EndToEndTest() {
    dir_ = fs::temp_directory_path() /
           ("cl_e2e_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~EndToEndTest() override { fs::remove_all(dir_); }

  // The answers, one JSON value per line of output; `env` is put before the command, and the
  // program must end with `status`.
  std::vector<Json> run(const std::string& commands, const std::string& args,
                        const std::string& env = "", int status = 0) {
    // The temporary stream closes at the end of this statement, so the commands are on file before
    // the shell opens it.
    std::ofstream(dir_ / "in.txt") << commands;
    // `env` stands before the quoted path, where the shell reads it as assignments for this one
    // command. Errors get a file of their own, so they cannot mix with the JSON lines.
    std::string cmd = env + " \"" COACHLINE_BINARY_DIR "/coachline\" --headless " + args + " < \"" +
                      (dir_ / "in.txt").string() + "\" > \"" + (dir_ / "out.txt").string() +
                      "\" 2> \"" + (dir_ / "err.txt").string() + "\"";
    int result = std::system(cmd.c_str());
    // EXPECT, because the ASSERT macros cannot be used in a function that returns a value. Parsing
    // goes on after a wrong status, so callers check the number of answers before they index them.
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == status) << cmd << "\n"
                                                                    << read("err.txt");
    std::vector<Json> answers;
    std::istringstream out(read("out.txt"));
    for (std::string line; std::getline(out, line);) {
      // With exceptions off, a line that is not JSON becomes a discarded value. It fails the check
      // below but keeps its place, so later answers do not shift.
      answers.push_back(Json::parse(line, nullptr, false));
      EXPECT_FALSE(answers.back().is_discarded()) << line;
    }
    return answers;
  }
  std::string read(const char* name) {
    std::ifstream f(dir_ / name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string data() const { return "--data-dir \"" + (dir_ / "data").string() + "\""; }

  fs::path dir_;
};

TEST_F(EndToEndTest, ASavedValueComesBackInTheNextRun) {
  auto first =
      run("settings set Game_Coins int 390\nsettings flush\nquit\n", "--console " + data());
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]["ok"], true);
  EXPECT_EQ(first[1]["flushed"], true);
  EXPECT_EQ(first[2]["flushed"], true);
  auto second = run("settings get Game_Coins\nquit\n", "--console " + data());
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]["type"], "int");
  EXPECT_EQ(second[0]["value"], 390);
}

TEST_F(EndToEndTest, FloatsKeepTheirPointUnderAGermanLocale) {
  const std::string german = "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8";
  // German writes the decimal point as a comma. The console must take 1.5 and refuse 1,5 whatever
  // the locale says.
  auto first = run("settings set FuelValue float 1.5\nsettings set Bad float 1,5\nquit\n",
                   "--console --fixed-dt 0.5 " + data(), german);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]["value"], 1.5);
  EXPECT_EQ(first[1]["ok"], false);
  auto second = run("settings get FuelValue\nadvance 1\ntime\nquit\n",
                    "--console --fixed-dt 0.5 " + data(), german);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0]["value"], 1.5);
  // One second at a fixed step of 0.5 makes 1 / 0.5 = 2 frames; a step misread as 0 or 5 would
  // give another count.
  EXPECT_EQ(second[2]["frameCount"], 2);
  EXPECT_NE(read("out.txt").find("\"value\":1.5"), std::string::npos) << read("out.txt");
}

TEST_F(EndToEndTest, AScriptGoesOnPastAnUnusableFolderAndAMissingScene) {
  // A plain file at the path given as the data folder: no folder can be made there, so the
  // settings must live in memory.
  std::ofstream(dir_ / "blocker") << "a file where the data folder should be";
  std::ofstream(dir_ / "script.txt")
      << "# set and read back\nsettings set A int 7\nsettings get A\n"
         "scene\nbogus\nquit\n";
  auto answers = run("", "--script \"" + (dir_ / "script.txt").string() + "\" --data-dir \"" +
                             (dir_ / "blocker").string() + "\" --play-mode 2 --scene NoSuchScene");
  // Six script lines give five answers, because the comment line has none. The unknown command
  // fails in its own answer, yet the script goes on to quit and the exit status stays 0.
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(answers[1]["value"], 7);
  EXPECT_EQ(answers[2]["scene"], "");  // a missing scene is reported and the run goes on
  EXPECT_EQ(answers[3]["ok"], false);
  EXPECT_NE(read("err.txt").find("in-memory store"), std::string::npos) << read("err.txt");
  EXPECT_NE(read("err.txt").find("No scene named \"NoSuchScene\""), std::string::npos);
}

// Whether the store in `dataDir` holds `key` as the integer `value`, read the way another
// program would read it while the game runs.
bool storeHolds(const fs::path& dataDir, const char* key, int value) {
  sqlite3* db = nullptr;
  bool found = false;
  // Read-only, without the create flag: a look before the game has made its database fails and
  // counts as "not yet", and leaves no empty file behind.
  if (sqlite3_open_v2((dataDir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
      // A missing row and a locked database both give something other than SQLITE_ROW, so they too
      // mean "not yet" to a caller that polls.
      found = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == value;
    }
    // Finalizing comes before closing, since sqlite3_close refuses a connection with open
    // statements. Both calls accept null, so the failed paths need no branch.
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return found;
}

// A change the game makes itself while the console waits for its next line reaches the disk on
// real time, whatever the console's clock does: a kill -9 after that keeps it.
TEST_F(EndToEndTest, AGameChangeReachesTheDiskWhileTheConsoleWaits) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const std::string dataDir = (dir_ / "data").string();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // The child must drop its copy of the write end in[1], or it could never see the end of its
    // own input.
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    execl(COACHLINE_BINARY_DIR "/coachline", "coachline", "--headless", "--console", "--scene",
          "ConsoleTest", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    // Reached when execl fails. _exit skips the exit handlers and stream buffers copied from the
    // test process, which would otherwise run twice.
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  const std::string line = "call /Holder GameManager set_Coins 4321\n";
  ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  std::string answer;
  // Reads up to the first newline. The parent has closed its copy of out[1], so if the child dies,
  // read returns 0 and the loop ends instead of hanging.
  for (char c; answer.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1;) answer += c;
  EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
  // The promise is a second of real time; three leave room for a slow machine.
  bool saved = false;
  // 300 looks, 10 ms apart, make the three seconds. in[1] stays open meanwhile, so the console is
  // still waiting for a line and has not been told to quit.
  for (int i = 0; i < 300 && !(saved = storeHolds(dir_ / "data", "Game_Coins", 4321)); ++i)
    usleep(10000);
  // SIGKILL cannot be caught, so nothing can be saved on the way out. waitpid makes sure the
  // process is gone before the store is read again.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ::close(in[1]);
  ::close(out[0]);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(storeHolds(dir_ / "data", "Game_Coins", 4321));
}

TEST_F(EndToEndTest, AScriptThatIsAFolderAndScreenshotsOverOtherFilesAreRefused) {
  fs::create_directories(dir_ / "scripts");
  run("", "--script \"" + (dir_ / "scripts").string() + "\" " + data(), "", 1);
  EXPECT_NE(read("err.txt").find("--script: \"" + (dir_ / "scripts").string() + "\" is not a file"),
            std::string::npos)
      << read("err.txt");

  fs::create_directories(dir_ / "shot.png");
  auto answers = run("screenshot \"" + (dir_ / "shot.png").string() + "\"\nscreenshot \"" +
                         (dir_ / "none" / "x.png").string() + "\"\nframes 3\nquit\n",
                     "--console " + data());
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["ok"], false);
  EXPECT_NE(answers[0].value("error", "").find("is not a regular file"), std::string::npos)
      << answers[0];
  EXPECT_NE(answers[1].value("error", "").find("does not exist"), std::string::npos) << answers[1];
  // A refused screenshot must neither replace the folder nor leave a file inside it.
  EXPECT_TRUE(fs::is_directory(dir_ / "shot.png"));
  EXPECT_TRUE(fs::is_empty(dir_ / "shot.png"));
}

}  // namespace
}  // namespace cl
