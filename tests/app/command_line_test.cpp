/*
 * Runs the command line parser on made-up argument lists and environments and checks the run flag,
 * options, exit code and message it returns. The tests go through one helper that builds argv and
 * answers the parser's lookups of environment variables from a map. Tables of rows cover the
 * folder defaults and the refusals; the configuration file test writes real files in a temporary
 * folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace cl {
namespace {

// Supplies the program name as argv[0], so tests list only what follows it. Unless a test passes
// its own environment, HOME is the one variable set.
CommandLine parse(std::vector<std::string> args,
                  std::map<std::string, std::string> env = {{"HOME", "/home/p"}}) {
  args.insert(args.begin(), "coachline");
  std::vector<const char*> argv;
  // The pointers lead into the strings of args, so args must have its final length before this
  // loop and outlive the call.
  for (const auto& a : args) argv.push_back(a.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data(),
                          [env](const char* name) -> std::optional<std::string> {
                            auto it = env.find(name);
                            // A missing variable gives nullopt while one set to nothing gives an
                            // empty string; the data folder rows use both.
                            if (it == env.end()) return std::nullopt;
                            return it->second;
                          });
}

TEST(CommandLineTest, AcceptsEveryDocumentedOption) {
  CommandLine c =
      parse({"--headless", "--data-dir", "/tmp/d", "--services", "env.json", "--scene", "GamePlay",
             "--play-mode", "1", "--console", "--script", "s.txt", "--fixed-dt", "0.02", "--width",
             "800", "--height", "600", "--fullscreen"});
  ASSERT_TRUE(c.run) << c.message;
  const AppOptions& o = c.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.servicesFile, std::filesystem::path("env.json"));
  EXPECT_EQ(o.scene, "GamePlay");
  EXPECT_EQ(o.playMode, 1);
  EXPECT_TRUE(o.console);
  EXPECT_EQ(o.script, std::filesystem::path("s.txt"));
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.fullscreen);
  // True here and in the screenshot run below, which has no --fixed-dt; false in the run without
  // options.
  EXPECT_TRUE(o.manualClock());

  // A separate run, because --screenshot and --frames need each other: the refusals below include
  // each of them alone.
  CommandLine shot = parse({"--screenshot", "out.png", "--frames", "30"});
  ASSERT_TRUE(shot.run) << shot.message;
  EXPECT_EQ(shot.options.screenshot, std::filesystem::path("out.png"));
  EXPECT_EQ(shot.options.frames, 30);
  EXPECT_TRUE(shot.options.manualClock());
}

TEST(CommandLineTest, DefaultsWithoutOptions) {
  CommandLine c = parse({});
  ASSERT_TRUE(c.run);
  EXPECT_FALSE(c.options.headless);
  EXPECT_FALSE(c.options.playMode.has_value());
  EXPECT_TRUE(c.options.scene.empty());
  EXPECT_DOUBLE_EQ(c.options.fixedDt, 1.0 / 60.0);
  EXPECT_FALSE(c.options.manualClock());
  EXPECT_FALSE(c.options.width.has_value());
}

TEST(CommandLineTest, DataFolderDefaultsFollowTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    std::string want;
  };
  // XDG_DATA_HOME counts only as an absolute path: empty or relative, it gives way to HOME. With
  // /x the folder is /x/coachline, while --data-dir is taken as it stands, without the added
  // folder name.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}}, {}, "/x/coachline"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, {}, "/home/p/.local/share/coachline"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}}, {}, "/home/p/.local/share/coachline"},
      {{{"HOME", "/home/p"}}, {}, "/home/p/.local/share/coachline"},
      {{{"XDG_DATA_HOME", "/x"}}, {"--data-dir", "/mine"}, "/mine"},
      {{}, {}, ""},  // nowhere to keep them: the store lives in memory
  };
  for (const Case& c : cases) {
    CommandLine r = parse(c.args, c.env);
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_EQ(r.options.dataDir, c.want);
  }
}

// Options in $XDG_CONFIG_HOME/coachline/coachline.ini (else ~/.config/...) stand in for the
// command line's, which wins; a bad value there is a usage error like one on the command line.
TEST(CommandLineTest, TheConfigurationFileGivesDefaultsAndTheCommandLineWins) {
  // The process id in the name keeps test runs at the same time out of each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("cl_config_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "xdg" / "coachline");
  std::filesystem::create_directories(dir / "home" / ".config" / "coachline");
  // The stream is a temporary, closed at the end of its statement, so the text is in the file
  // before parse reads it.
  std::ofstream(dir / "xdg" / "coachline" / "coachline.ini")
      << "width = 1600\nheight = 900\nfullscreen = true\n";
  std::ofstream(dir / "home" / ".config" / "coachline" / "coachline.ini") << "width = 1024\n";
  const std::string xdg = (dir / "xdg").string(), home = (dir / "home").string();

  // Width is in both places and 800 beats 1600; height and fullscreen come from the file. The 900
  // shows that the XDG file was read, as the one under HOME sets no height.
  CommandLine r = parse({"--width", "800"}, {{"XDG_CONFIG_HOME", xdg}, {"HOME", home}});
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 900);
  EXPECT_TRUE(r.options.fullscreen);
  CommandLine fallback = parse({}, {{"HOME", home}});
  ASSERT_TRUE(fallback.run) << fallback.message;
  EXPECT_EQ(fallback.options.width, 1024);
  EXPECT_FALSE(fallback.options.fullscreen);

  std::ofstream(dir / "xdg" / "coachline" / "coachline.ini") << "width = -5\n";
  CommandLine bad = parse({}, {{"XDG_CONFIG_HOME", xdg}});
  EXPECT_FALSE(bad.run);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.message.find("width"), std::string::npos) << bad.message;
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, CacheFolderFollowsTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string want;
  };
  const Case cases[] = {
      {{{"XDG_CACHE_HOME", "/c"}, {"HOME", "/home/p"}}, "/c/coachline"},
      {{{"XDG_CACHE_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.cache/coachline"},
      {{{"HOME", "/home/p"}}, "/home/p/.cache/coachline"},
      {{}, ""},  // nowhere: what the game makes is made again each run
  };
  for (const Case& c : cases) {
    // The data folder is given in each row and must not move the cache folder.
    CommandLine r = parse({"--data-dir", "/mine"}, c.env);
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_EQ(r.options.cacheDir, c.want);
  }
}

TEST(CommandLineTest, RejectsBadOptionsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    // A piece the message must contain. For --frames without --screenshot that is the missing
    // partner, not the option given.
    const char* says;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--play-mode", "3"}, "--play-mode"},
      {{"--play-mode", "x"}, "--play-mode"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "1,5"}, "--fixed-dt"},
      {{"--fixed-dt", "abc"}, "--fixed-dt"},
      {{"--frames", "5"}, "--screenshot"},
      {{"--screenshot", "a.png"}, "--frames"},
      {{"--screenshot", "a.png", "--frames", "0"}, "--frames"},
      {{"--screenshot", "a.png", "--frames", "1000001"}, "--frames"},
      {{"--width", "-1"}, "--width"},
      {{"--scene"}, "--scene"},
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CommandLine r = parse(c.args);
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
}

TEST(CommandLineTest, VersionExitsCleanlyWithTheNameAndVersion) {
  CommandLine r = parse({"--version"});
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.exitCode, 0);
  // regex_match has to match the whole message, so a trailing line break or extra text fails.
  EXPECT_TRUE(std::regex_match(r.message, std::regex(R"(coachline [0-9]+\.[0-9]+\.[0-9]+)")))
      << r.message;
}

TEST(CommandLineTest, HelpExitsCleanlyWithTheOptions) {
  CommandLine r = parse({"--help"});
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option :
       {"--headless", "--data-dir", "--console", "--screenshot", "--play-mode"})
    EXPECT_NE(r.message.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace cl
