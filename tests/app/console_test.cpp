/*
 * Drives the scripting console on a test engine, one text line at a time, and checks the JSON that
 * comes back. The fixture installs the game with a default setup, adds a probe component to the
 * canvas and registers the core commands; the tests of input and clock commands add the platform
 * commands themselves. Answers go through a helper that insists on one line of valid JSON, or are
 * compared as raw text. State lives in the engine and the console, so commands inside a test build
 * on the ones before them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/core_commands.h"
#include "app/installation.h"
#include "app/platform_commands.h"
#include "platform/engine/reflection.h"
#include "platform/input/input.h"
#include "platform/services/analytics_log.h"
#include "platform/store/settings_service.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

// Operations of each argument kind, a reference field and a scene change, for the console.
class ConsoleProbe : public Behaviour {
 public:
  Ref<SceneObject> Target;
  Vec3 Offset{0, 0, 0};
  std::string Echo(std::string s) { return s; }
  float Twice(float v) { return 2 * v; }
  bool Not(bool b) { return !b; }
  // Only asks for the change: the scene stays the same until a frame ends, which the command table
  // relies on.
  void LoadNext(std::string scene) { engine().loadScene(scene); }
  static void reflect(TypeBuilder<ConsoleProbe>& t) {
    t.field("Target", &ConsoleProbe::Target).field("Offset", &ConsoleProbe::Offset);
    t.method("Echo", &ConsoleProbe::Echo)
        .method("Twice", &ConsoleProbe::Twice)
        .method("Not", &ConsoleProbe::Not)
        .method("LoadNext", &ConsoleProbe::LoadNext);
  }
};

class ConsoleTest : public test::EngineTest {
 protected:
  // The engine comes from the base class and so exists before the console that works on it. The
  // step of 1/60 s makes advance 0.5 run 30 frames.
  ConsoleTest() : console(engine(), 1.0 / 60.0) {
    installGame(engine(), GameSetup{});
    engine().types().add<ConsoleProbe>("ConsoleProbe");
    addCoreCommands(console);
    // EXPECT rather than ASSERT: a fatal assertion returns from its function and cannot be used in
    // a constructor.
    EXPECT_TRUE(engine().loadSceneNow("ConsoleTest"));
    engine().find("/Canvas")->addComponent<ConsoleProbe>();
    // Last, so that the log starts empty and the log command shows what the test writes, not the
    // setup's lines.
    engine().log().clear();
  }
  // Runs one line and returns its answer parsed. An answer must be a single line, since serve
  // writes one per command and its reader splits at line breaks.
  Json answer(const std::string& line) {
    std::string text = console.execute(line);
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    Json j = Json::parse(text, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << text;
    return j;
  }
  Console console;
};

// Each row runs after the ones above it. `want` lists the answer's fields; a null there means
// the field must be absent. Failing rows give a piece of the error text instead.
struct Row {
  const char* line;
  // Left empty in a row without an error, it checks nothing but that ok is true.
  Json want;
  const char* error = nullptr;
};

TEST_F(ConsoleTest, EveryCommandAnswersInItsShape) {
  // The same name goes to both sinks, so the events row proves that each is kept as its own entry,
  // in sending order.
  AnalyticsLog::of(engine()).send(AnalyticsSink::Engine, "SummerModePlay4");
  AnalyticsLog::of(engine()).send(AnalyticsSink::Service, "SummerModePlay4");
  engine().log().plain("hello");
  engine().log().warning("careful");
  engine().log().error("bad");
  // Inner is active by itself but not in the hierarchy, because its parent Hidden is switched off.
  const Json hidden =
      Json::parse(R"([{"name": "Hidden", "active": false, "activeInHierarchy": false,
      "components": [], "children": [{"name": "Inner", "active": true, "activeInHierarchy": false,
      "components": [], "children": []}]}])");
  // Values carry over from row to row. _Coins is set to 25, read back through get_Coins, then
  // raised to 40 by set_Coins, which the settings row finds under Game_Coins before setting it to
  // 390 for the dump. Name is deleted before the dump and so is missing there. Time adds up too: 3
  // frames plus 0.5 s at 60 frames a second make 3 + 30 = 33, and 33 / 60 = 0.55 s of unscaled
  // time.
  const Row rows[] = {
      {"log", {{"lines", Json::parse(R"([{"level": "plain", "text": "hello"},
          {"level": "warning", "text": "careful"}, {"level": "error", "text": "bad"}])")}}},
      {"events", {{"events", Json::parse(R"([{"sink": "engine", "name": "SummerModePlay4"},
          {"sink": "service", "name": "SummerModePlay4"}])")}}},
      {"scene", {{"scene", "ConsoleTest"}}},
      {"find /Canvas",
       {{"tag", "MainCanvas"}, {"components", {"ConsoleProbe"}}, {"persistent", false}}},
      {R"(find "/Canvas/Menu Panel")",
       {{"name", "Menu Panel"},
        {"path", "/Canvas/Menu Panel"},
        {"active", true},
        {"activeInHierarchy", true},
        {"tag", "Untagged"},
        {"components", Json::array()},
        {"children", {"Play", "Quit"}}}},
      {"find /Canvas/Hidden/Inner", {{"active", true}, {"activeInHierarchy", false}}},
      {"find /Holder", {{"components", {"GameManager"}}, {"persistent", true}}},
      {"find /Nowhere", {}, "no object at \"/Nowhere\""},
      {"find Canvas", {}, "object paths start with /"},
      {"tree /Canvas/Hidden", {{"tree", hidden}}},
      {"tree /Canvas 0", {{"tree", Json::parse(R"([{"name": "Canvas", "active": true,
          "activeInHierarchy": true, "components": ["ConsoleProbe"], "childCount": 2}])")}}},
      {"tree /Canvas deep", {}, "usage: tree [PATH] [DEPTH]"},
      {"get /Holder GameManager _Coins", {{"value", 0}}},
      {"set /Holder GameManager _Coins 25", {{"value", 25}}},
      {"call /Holder GameManager get_Coins", {{"result", 25}}},
      {"call /Holder GameManager set_Coins 40", {{"result", nullptr}}},
      {"call /Holder GameManager set_Coins abc", {}, "GameManager.set_Coins takes int"},
      {"call /Holder GameManager Nope", {}, "GameManager has no operation \"Nope\""},
      {"call /Canvas ConsoleProbe Echo \"two  words\"", {{"result", "two  words"}}},
      {"call /Canvas ConsoleProbe Echo 12", {{"result", "12"}}},
      {R"(call /Canvas ConsoleProbe Echo "say \"hi\" \\o/")", {{"result", R"(say "hi" \o/)"}}},
      {"call /Canvas ConsoleProbe Twice 1.5", {{"result", 3.0}}},
      {"call /Canvas ConsoleProbe Not true", {{"result", false}}},
      {R"(set /Canvas ConsoleProbe Target "@/Canvas/Menu Panel")",
       {{"value", "@/Canvas/Menu Panel"}}},
      {"set /Canvas ConsoleProbe Target @/Nowhere", {}, "Nowhere"},
      {"set /Canvas ConsoleProbe Offset [1,2,3]", {{"value", {1.0, 2.0, 3.0}}}},
      {"set /Holder GameManager _Coins many", {}, "GameManager._Coins"},
      {"get /Holder GameManager Nope", {}, "GameManager has no field \"Nope\""},
      {"get /Holder Nope _Coins", {}, "no Nope on \"/Holder\""},
      {"get /Holder GameManager", {}, "usage: get PATH COMPONENT FIELD"},
      {"settings get Game_Coins", {{"key", "Game_Coins"}, {"type", "int"}, {"value", 40}}},
      {"settings set Game_Coins int 390", {{"key", "Game_Coins"}, {"type", "int"}, {"value", 390}}},
      {"settings set FuelValue float 0.1", {{"type", "float"}, {"value", 0.1}}},
      {"settings set Name string \"a b\"", {{"type", "string"}, {"value", "a b"}}},
      {"settings get Name", {{"type", "string"}, {"value", "a b"}}},
      {"settings get Missing", {{"key", "Missing"}, {"exists", false}, {"value", nullptr}}},
      {"settings set X int 2147483648", {}, "is not a 32-bit int"},
      {"settings set X int 1.5", {}, "is not a 32-bit int"},
      {"settings set X float 1,5", {}, "is not a float"},
      {"settings set X float nan", {}, "is not a float"},
      {"settings set X bool 1", {}, "type must be int, float or string"},
      {"settings delete Name", {{"key", "Name"}, {"existed", true}}},
      {"settings delete Name", {{"existed", false}}},
      {"settings dump",
       {{"settings", Json::parse(R"([{"key": "FuelValue", "type": "float", "value": 0.1},
          {"key": "Game_Coins", "type": "int", "value": 390},
          {"key": "Game_TotalPoints", "type": "int", "value": 0}])")}}},
      {"settings flush", {{"flushed", false}}},  // a store in memory never reaches a disk
      {"settings", {}, "usage: settings get KEY"},
      {"settings frob X", {}, "usage: settings get KEY"},
      {"frames 3", {{"frameCount", 3}}},
      {"frames -1", {}, "usage: frames N"},
      {"frames 1 2", {}, "usage: frames N"},
      {"advance 0.5", {{"frameCount", 33}}},
      {"advance soon", {}, "usage: advance SECONDS"},
      {"time", {{"frameCount", 33}, {"timeScale", 1.0}, {"unscaledTime", 0.55}}},
      {"call /Canvas ConsoleProbe LoadNext ConsoleTestNext", {}},
      {"scene", {{"scene", "ConsoleTest"}}},  // the change happens at the end of a frame
      {"wait-scene ConsoleTestNext 1", {{"scene", "ConsoleTestNext"}}},
      {"wait-scene Nowhere 0.1", {}, "timed out after 0.1 s waiting for scene \"Nowhere\""},
      {"wait-scene Nowhere", {}, "usage: wait-scene NAME MAXSECONDS"},
      {"find /Holder", {{"persistent", true}}},  // the holder survived the change
      {"bogus 1 2", {}, "unknown command \"bogus\""},
      {"find \"/Canvas", {}, "unterminated quote"},
      {"quit", {{"flushed", false}}},  // the store lives in memory: nothing reached a disk
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    Json got = answer(row.line);
    if (row.error) {
      // The default is the wrong answer on purpose, so a reply without ok fails here, and likewise
      // in the success check below.
      EXPECT_EQ(got.value("ok", true), false);
      // Fatal, because reading error as a string would throw if it were missing or of another
      // type.
      ASSERT_TRUE(got.contains("error") && got["error"].is_string()) << got;
      EXPECT_NE(got["error"].get<std::string>().find(row.error), std::string::npos) << got;
      // Just ok and error: a failed command hands back no partial fields.
      EXPECT_EQ(got.size(), 2u) << got;
      continue;
    }
    EXPECT_EQ(got.value("ok", false), true) << got;
    for (const auto& [key, value] : row.want.items()) {
      if (value.is_null()) {
        EXPECT_FALSE(got.contains(key)) << key << " in " << got;
      } else if (value.is_number_float()) {
        // A tolerance, as 33 steps of 1/60 s need not add up to exactly 0.55. A missing field
        // gives -1, which no row wants.
        EXPECT_NEAR(got.value(key, -1.0), value.get<double>(), 1e-6) << key << " in " << got;
      } else {
        // Indexing a missing key yields null, which differs from the wanted value since nulls were
        // handled above.
        EXPECT_EQ(got[key], value) << key << " in " << got;
      }
    }
  }
  EXPECT_TRUE(console.quitRequested());
}

TEST_F(ConsoleTest, CountsAndValuesBeyondTheLimitsAreRefused) {
  // 100000 nested arrays, far past the 64 levels allowed, and long enough to show whether an error
  // repeats its input.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    std::string line;
    const char* error;
  };
  // advance 16667 lies just over the limit: 16667 × 60 = 1000020 frames, where 16666 would give
  // 999960. 2147483648 is one more than the largest 32-bit int, and 1e300 is finite as a double
  // but too large for a float.
  const Case cases[] = {
      {"frames 1000001", "frames: at most 1000000 frames at a time"},
      {"frames 2147483647", "frames: at most 1000000 frames at a time"},
      {"advance 1e10", "advance: at most 1000000 frames at a time"},
      {"advance 16667", "advance: at most 1000000 frames at a time"},
      {"wait-scene Nowhere 1e300", "wait-scene: at most 1000000 frames at a time"},
      {"set /Holder GameManager _Coins " + deep, "nested deeper than 64 levels"},
      {"call /Holder GameManager set_Coins 1e30", "GameManager.set_Coins takes int"},
      {"call /Holder GameManager set_Coins -3e9", "GameManager.set_Coins takes int"},
      {"call /Holder GameManager set_Coins 2147483648", "GameManager.set_Coins takes int"},
      {"call /Canvas ConsoleProbe Twice 1e300", "ConsoleProbe.Twice takes float"},
  };
  for (const Case& c : cases) {
    // Cut short, or the nested row would put 200000 brackets into each failure message.
    SCOPED_TRACE(c.line.substr(0, 40));
    Json got = answer(c.line);
    EXPECT_EQ(got.value("ok", true), false);
    std::string error = got.value("error", "");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_LT(error.size(), 300u);  // the value is never printed back
  }
  // A refused count runs no frames at all, not even up to the limit.
  EXPECT_EQ(engine().frameCount(), 0u);
}

TEST_F(ConsoleTest, SplitsAtBlanksAndKeepsQuotedBlanks) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Quotes group blanks without ending a word, so a"b c"d is the single word ab cd, and "" is an
  // empty word rather than none. A blank line splits into no words and is still a success.
  const Case cases[] = {
      {"a  b\tc", {"a", "b", "c"}},
      {R"(find "/Canvas/Menu Panel")", {"find", "/Canvas/Menu Panel"}},
      {R"(x "" y)", {"x", "", "y"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("q\"uote" back\\slash)", {"q\"uote", "back\\slash"}},
      {R"(path\to)", {"path\\to"}},  // other backslashes stay
      {"  ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(Console::split(c.line, words, error)) << error;
    EXPECT_EQ(words, c.words);
  }
  std::vector<std::string> words;
  std::string error;
  EXPECT_FALSE(Console::split(R"(a "b)", words, error));
  EXPECT_EQ(error, "unterminated quote");
}

TEST_F(ConsoleTest, AddedCommandsShareTheParserAndTheAnswerShape) {
  console.addCommand("echo", "echo WORD...", [](const ConsoleArgs& a) {
    if (a.size() == 0) return a.usageError();
    return ConsoleReply::success({{"words", a.values}});
  });
  // The exact text is compared, which also fixes the order of fields: ok first.
  EXPECT_EQ(console.execute(R"(echo "a b" c)"), R"({"ok":true,"words":["a b","c"]})");
  EXPECT_EQ(console.execute("echo"), R"({"ok":false,"error":"usage: echo WORD..."})");
  // The return type is written out because a body that only throws would be deduced as void. The
  // exception must end as an error reply that starts with the command's name.
  console.addCommand("boom", "boom", [](const ConsoleArgs&) -> ConsoleReply {
    throw std::runtime_error("broken");
  });
  EXPECT_EQ(console.execute("boom"), R"({"ok":false,"error":"boom: broken"})");
  // Texts that are not UTF-8 still give one line of valid JSON.
  EXPECT_FALSE(Json::parse(console.execute("echo \xff"), nullptr, false).is_discarded());
}

TEST_F(ConsoleTest, InputCommandsQueueInputOrExplainTheMistake) {
  addPlatformCommands(console);
  Input& input = *engine().subsystem<Input>();
  EXPECT_EQ(answer("key down Left")["ok"], true);
  EXPECT_EQ(answer("touch down 3 12.5 40")["ok"], true);
  EXPECT_EQ(answer("pad down Start")["ok"], true);
  EXPECT_EQ(answer("pad axis LeftX -0.75")["ok"], true);
  // The queued input takes effect in a frame, so one is run before the state is read.
  console.execute("frames 1");
  EXPECT_TRUE(input.keyPressed(Key::Left));
  EXPECT_TRUE(input.controllerButtonPressed(ControllerButton::Start));
  EXPECT_LT(input.controllerAxis(ControllerAxis::LeftX), -0.5f);
  ASSERT_NE(input.findTouch(3), nullptr);
  EXPECT_EQ(input.findTouch(3)->position, Vec2(12.5f, 40));
  EXPECT_EQ(answer("touch up 3")["ok"], true);
  console.execute("frames 1");
  // An ended touch can still be found after the frame that ends it.
  EXPECT_EQ(input.findTouch(3)->phase, TouchPhase::Ended);

  // touch up 1 2 falls under this as well: a position needs both X and Y or is left out.
  const char* kTouchUsage = "usage: touch down|move ID X Y, touch up|cancel ID [X Y]";
  const std::pair<const char*, const char*> bad[] = {
      {"key down Nope", "unknown key \"Nope\""},
      {"key sideways A", "usage: key down|up NAME"},
      {"touch down x 1 2", "bad touch id \"x\""},
      {"touch down 2000000 1 2", "bad touch id \"2000000\""},
      {"touch move 1 a 2", "bad touch position \"a 2\""},
      {"touch move 1 1,5 2", "bad touch position \"1,5 2\""},
      {"touch down 1", kTouchUsage},
      {"touch up 1 2", kTouchUsage},
      {"pad down Select", "unknown controller button \"Select\""},
      {"pad axis Wheel 0", "unknown controller axis \"Wheel\""},
      {"pad axis LeftY 2", "an axis value is a number from -1 to 1, not \"2\""},
      {"pad axis LeftY nan", "an axis value is a number from -1 to 1, not \"nan\""},
      {"pad press A", "usage: pad down|up BUTTON, pad axis AXIS VALUE"}};
  for (const auto& [line, error] : bad) EXPECT_EQ(answer(line)["error"], error) << line;
}

// The wall clock that day-long rules read: set by a script, moved by the console's time.
TEST_F(ConsoleTest, UtcReadsAndSetsTheWallClockThatConsoleTimeMoves) {
  addPlatformCommands(console);
  EXPECT_EQ(answer("utc set 2026-12-24T15:04:05Z")["utc"], "2026-12-24T15:04:05Z");
  // Two seconds of console time, 120 frames, move the clock from 15:04:05 to 15:04:07.
  console.execute("advance 2");
  EXPECT_EQ(answer("utc")["utc"], "2026-12-24T15:04:07Z");
  EXPECT_EQ(answer("utc set 24.12.2026")["error"],
            "not a UTC time like 2026-12-24T15:04:05Z: \"24.12.2026\"");
  EXPECT_EQ(answer("utc now")["error"], "usage: utc [set TEXT]");
  EXPECT_EQ(answer("utc")["utc"], "2026-12-24T15:04:07Z");
}

TEST_F(ConsoleTest, ServeAnswersEachCommandOnceUntilQuit) {
  // Seven lines, three answers: the empty line, the note and the line of blanks are skipped
  // without a reply, and the command after quit is not run.
  std::istringstream in("scene\n\n# a note\n  \nframes 2\nquit\nsettings set After int 1\n");
  std::ostringstream out;
  console.serve(in, out);
  std::vector<std::string> lines;
  std::istringstream answers(out.str());
  for (std::string l; std::getline(answers, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u) << out.str();
  EXPECT_EQ(lines[0], R"({"ok":true,"scene":"ConsoleTest"})");
  EXPECT_EQ(lines[2], R"({"ok":true,"flushed":false})");
  EXPECT_FALSE(settings(engine()).hasKey("After"));
  EXPECT_EQ(engine().frameCount(), 2u);
}

}  // namespace
}  // namespace cl
