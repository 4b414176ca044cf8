#include <gtest/gtest.h>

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
    std::ofstream(dir_ / "in.txt") << commands;
    std::string cmd = env + " \"" COACHLINE_BINARY_DIR "/coachline\" --headless " + args + " < \"" +
                      (dir_ / "in.txt").string() + "\" > \"" + (dir_ / "out.txt").string() +
                      "\" 2> \"" + (dir_ / "err.txt").string() + "\"";
    int result = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == status) << cmd << "\n"
                                                                    << read("err.txt");
    std::vector<Json> answers;
    std::istringstream out(read("out.txt"));
    for (std::string line; std::getline(out, line);) {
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
  auto first = run("settings set Game_Coins int 390\nquit\n", "--console " + data());
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["ok"], true);
  EXPECT_EQ(first[1]["ok"], true);
  auto second = run("settings get Game_Coins\nquit\n", "--console " + data());
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]["type"], "int");
  EXPECT_EQ(second[0]["value"], 390);
}

TEST_F(EndToEndTest, FloatsKeepTheirPointUnderAGermanLocale) {
  const std::string german = "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8";
  auto first = run("settings set FuelValue float 1.5\nsettings set Bad float 1,5\nquit\n",
                   "--console --fixed-dt 0.5 " + data(), german);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]["value"], 1.5);
  EXPECT_EQ(first[1]["ok"], false);
  auto second = run("settings get FuelValue\nadvance 1\ntime\nquit\n",
                    "--console --fixed-dt 0.5 " + data(), german);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0]["value"], 1.5);
  EXPECT_EQ(second[2]["frameCount"], 2);
  EXPECT_NE(read("out.txt").find("\"value\":1.5"), std::string::npos) << read("out.txt");
}

TEST_F(EndToEndTest, AScriptGoesOnPastAnUnusableFolderAndAMissingScene) {
  std::ofstream(dir_ / "blocker") << "a file where the data folder should be";
  std::ofstream(dir_ / "script.txt")
      << "# set and read back\nsettings set A int 7\nsettings get A\n"
         "scene\nbogus\nquit\n";
  auto answers = run("", "--script \"" + (dir_ / "script.txt").string() + "\" --data-dir \"" +
                             (dir_ / "blocker").string() + "\" --play-mode 2 --scene NoSuchScene");
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(answers[1]["value"], 7);
  EXPECT_EQ(answers[2]["scene"], "");  // a missing scene is reported and the run goes on
  EXPECT_EQ(answers[3]["ok"], false);
  EXPECT_NE(read("err.txt").find("in-memory store"), std::string::npos) << read("err.txt");
  EXPECT_NE(read("err.txt").find("No scene named \"NoSuchScene\""), std::string::npos);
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
  EXPECT_TRUE(fs::is_directory(dir_ / "shot.png"));
  EXPECT_TRUE(fs::is_empty(dir_ / "shot.png"));
}

}  // namespace
}  // namespace cl
