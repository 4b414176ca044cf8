/*
 * Loads scenes from inline JSON and checks how values, references and operation bindings arrive in
 * the Everything and Target components, and what is logged when they do not. A sound scene has to
 * leave the log empty. The table of bad cases puts one faulty object next to a good one: the fault
 * is reported and the good object still loads. Text that does not parse fails as a whole instead
 * and leaves the current scene in place. The remaining tests cover access by name, scene names and
 * the JSON helpers.
 */
#include <gtest/gtest.h>

#include "platform/engine/event.h"
#include "platform/engine/json_text.h"
#include "platform/engine/reflection.h"
#include "support/engine_fixture.h"
#include "support/field_kinds.h"

namespace cl {
namespace {

using test::Everything;
using test::Mode;
using test::Target;

class SceneLoadingTest : public test::EngineTest {
 protected:
  // The scenes below name these types by text, so they are registered before a test body runs.
  SceneLoadingTest() { test::registerFieldKinds(engine().types()); }
};

TEST_F(SceneLoadingTest, ReadsEveryFieldKindAndResolvesReferences) {
  // "@/" starts at the scene root, "@./" at the object holding the component, and ":Target" picks
  // a component on the object found. The second clicked binding names no component, so that one is
  // found by its operation.
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [
    {"name": "Canvas", "children": [{"name": "Pause", "active": false}]},
    {"name": "T", "components": [{"type": "Target"}]},
    {"name": "Holder", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [{"type": "Everything",
      "flag": true, "number": 7, "ratio": 0.25, "label": "hi", "offset": [1, 2, 3], "turn": [0, 180, 0],
      "mode": "Winter", "panel": "@/Canvas/Pause", "pose": "@./Seat", "target": "@/T:Target",
      "list": ["@/T", null, "@/Canvas"], "prizes": [{"coins": 5, "text": "a"}, {"coins": 9}],
      "clicked": [{"target": "@/T", "component": "Target", "operation": "Say", "arg": "Pause"},
                  {"target": "@/T", "operation": "Hit"}]}],
     "children": [{"name": "Seat", "position": [0, 1, 0]}]}]})"));
  auto* e = engine().find("/Holder")->getComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->number, 7);
  EXPECT_FLOAT_EQ(e->ratio, 0.25f);
  EXPECT_EQ(e->label, "hi");
  EXPECT_EQ(e->offset, Vec3(1, 2, 3));
  EXPECT_NEAR(eulerFromQuat(e->turn).y, 180.0f, 1e-3);
  EXPECT_EQ(e->mode, Mode::Winter);
  EXPECT_EQ(e->panel.get(), engine().find("/Canvas/Pause"));
  EXPECT_EQ(e->pose.get(), &engine().find("/Holder/Seat")->transform());
  EXPECT_EQ(e->target.get(), engine().find("/T")->getComponent<Target>());
  ASSERT_EQ(e->list.size(), 3u);
  // A null entry keeps its place in the list, so Canvas is still at index 2.
  EXPECT_FALSE(e->list[1]);
  EXPECT_EQ(e->list[2].get(), engine().find("/Canvas"));
  ASSERT_EQ(e->prizes.size(), 2u);
  EXPECT_EQ(e->prizes[1].coins, 9);
  EXPECT_EQ(e->prizes[0].text, "a");
  // The seat's height in the world is the holder's 2 plus its own 1. The holder's turn about the y
  // axis does not change it.
  EXPECT_NEAR(engine().find("/Holder/Seat")->transform().position().y, 3.0f, 1e-5);

  e->clicked.invoke();
  auto* t = engine().find("/T")->getComponent<Target>();
  EXPECT_EQ(t->last, "Pause");
  EXPECT_EQ(t->calls, 1);
  EXPECT_TRUE(engine().log().lines().empty());
}

TEST_F(SceneLoadingTest, FieldsAndOperationsAreReachableByName) {
  SceneObject* o = engine().createObject("O");
  auto* e = o->addComponent<Everything>();
  auto* t = o->addComponent<Target>();
  FieldReader r;
  r.engine = &engine();
  r.self = o;
  EXPECT_TRUE(readField(*e, "number", 42, r));
  EXPECT_EQ(e->number, 42);
  EXPECT_FALSE(readField(*e, "number", "nope", r));
  EXPECT_FALSE(readField(*e, "missing", 1, r));
  // The reader collects errors across calls: the wrong type and the unknown field add one each,
  // the successful read none.
  EXPECT_EQ(r.errors.size(), 2u);
  Json out;
  EXPECT_TRUE(writeField(*e, "mode", out));
  // Enums are written by name. Nothing has set mode here, so this is the value it starts with.
  EXPECT_EQ(out, "Summer");

  std::string error;
  EXPECT_TRUE(callOperation(*t, "Count", Arg(3), nullptr, &error));
  // A float argument is converted for an int parameter, so the count goes 3 + 2 = 5. Text is
  // refused with an error that names the expected type.
  EXPECT_TRUE(callOperation(*t, "Count", Arg(2.0f), nullptr, &error));
  EXPECT_EQ(t->calls, 5);
  EXPECT_FALSE(callOperation(*t, "Count", Arg(std::string("x")), nullptr, &error));
  EXPECT_EQ(error, "Target.Count takes int");
  EXPECT_FALSE(callOperation(*t, "Missing", Arg(), nullptr, &error));
}

// json is one entry for the scene's object list. message may be just a part of the logged line,
// and name also becomes the test's name.
struct BadCase {
  const char* name;
  const char* json;
  const char* message;
};

class BadSceneTest : public SceneLoadingTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, IsReportedWithFileObjectAndFieldAndTheRestStillLoads) {
  const BadCase& c = GetParam();
  // Good comes first and carries a Target, because some cases refer to "@/Good" and must fail on
  // the component or operation, not on a missing object.
  std::string text =
      std::string(R"({"objects": [{"name": "Good", "components": [{"type": "Target"}]},)") +
      c.json + "]}";
  // The result is not checked: the log and the presence of Good decide.
  engine().loadSceneFromText("Bad", text);
  std::string lines;
  // Gathers the whole log so that a failing case shows what was reported instead.
  for (const auto& line : engine().log().lines()) lines += "\n" + line.text;
  EXPECT_TRUE(logged(c.message)) << c.name << ":" << lines;
  EXPECT_NE(engine().find("/Good"), nullptr) << c.name;
}

// The overflow cases use numbers that fit a double but not a float, which ends near 3.4e38: 1e308
// and -1e39 parse well and have to be caught on conversion. A rotation of four numbers is a
// quaternion, one of three is angles. The last case checks that a nested value is called "a list"
// and its content is not printed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"unknown type", R"({"name": "X", "components": [{"type": "Nope"}]})",
                "Bad.json: /X: unknown component type \"Nope\""},
        BadCase{"unknown field",
                R"({"name": "X", "components": [{"type": "Everything", "nofield": 1}]})",
                "Bad.json: /X: Everything.nofield: unknown field"},
        BadCase{"wrong type",
                R"({"name": "X", "components": [{"type": "Everything", "number": "seven"}]})",
                "Bad.json: /X: Everything.number: expected an integer, got \"seven\""},
        BadCase{"missing path",
                R"({"name": "X", "components": [{"type": "Everything", "panel": "@/Nowhere"}]})",
                "Bad.json: /X: Everything.panel: no object at \"@/Nowhere\""},
        BadCase{
            "wrong component",
            R"({"name": "X", "components": [{"type": "Everything", "target": "@/Good:Everything"}]})",
            "Bad.json: /X: Everything.target: no Everything on \"@/Good:Everything\""},
        BadCase{
            "bad binding",
            R"({"name": "X", "components": [{"type": "Everything", "clicked": [{"target": "@/Good", "operation": "Fly"}]}]})",
            "no component with \"Fly\" on \"@/Good\""},
        BadCase{"bad enum",
                R"({"name": "X", "components": [{"type": "Everything", "mode": "Autumn"}]})",
                "unknown value \"Autumn\""},
        BadCase{"missing prefab", R"({"prefab": "NoSuchPrefab"})",
                "no prefab named \"NoSuchPrefab\""},
        BadCase{"float overflow", R"({"name": "X", "position": [1e308, 0, 0]})",
                "Bad.json: /X: transform.position: 1e+308 is out of range"},
        BadCase{"field float overflow",
                R"({"name": "X", "components": [{"type": "Everything", "ratio": -1e39}]})",
                "Bad.json: /X: Everything.ratio: -1e+39 is out of range"},
        BadCase{"zero quaternion", R"({"name": "X", "rotation": [0, 0, 0, 0]})",
                "Bad.json: /X: transform.rotation: a zero quaternion is no rotation"},
        BadCase{"values stay out of errors",
                R"({"name": "X", "components": [{"type": "Everything", "flag": [[[[1]]]]}]})",
                "Everything.flag: expected true or false, got a list"}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest allows letters, digits and underscores in these names, so "unknown type"
      // becomes "unknown_type". Two cases must not end up with the same name.
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST_F(SceneLoadingTest, MalformedOrTooDeepDocumentsFailCleanlyAndKeepTheCurrentScene) {
  // Gives the failing loads below a scene that they must leave alone.
  ASSERT_TRUE(engine().loadSceneFromText("Current", R"({"objects": [{"name": "Here"}]})"));
  std::string error;
  EXPECT_FALSE(
      engine().loadSceneFromText("Broken", "{\"objects\": [\n{\"name\": \"A\",,}]}", &error));
  EXPECT_NE(error.find("Broken.json:2:"), std::string::npos) << error;
  // Seventy brackets inside two objects go past the limit of 64, and the error has to give the
  // depth as the reason.
  std::string deep = "{\"objects\": []," + std::string(70, '[') + std::string(70, ']') + "}";
  EXPECT_FALSE(engine().loadSceneFromText("Deep", "{\"a\":" + deep + "}", &error));
  EXPECT_NE(error.find("nested deeper than 64"), std::string::npos);
  EXPECT_EQ(engine().sceneName(), "Current");
  EXPECT_NE(engine().find("/Here"), nullptr);
}

TEST_F(SceneLoadingTest, SceneNamesNeverLeaveTheScenesFolder) {
  const std::string tooLong(300, 'a');
  // A step to the parent, an absolute path, a subfolder, an empty name and an overlong one are
  // refused by the load and the existence check alike. c_str() gives the list elements one type,
  // which the loop needs.
  for (std::string name : {"../CMakeLists", "/etc/passwd", "a/b", "", tooLong.c_str()}) {
    EXPECT_FALSE(engine().loadSceneNow(name)) << name;
    EXPECT_FALSE(engine().sceneExists(name)) << name;
  }
}

TEST_F(SceneLoadingTest, JsonTextsAreCappedAndErrorsShowValuesShortly) {
  std::string error;
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(parseJsonText(deep, "deep.json", error));
  // The depth error has no line number, unlike the syntax error below, which starts with the file
  // and line.
  EXPECT_EQ(error, "deep.json: nested deeper than 64 levels");
  // Brackets inside text are no nesting.
  EXPECT_TRUE(
      parseJsonText(R"({"a": ")" + std::string(100, '[') + R"(\" ["})", "text.json", error));
  EXPECT_FALSE(parseJsonText("{\n\"a\": }", "broken.json", error));
  // rfind with position 0 tests whether the text starts with this prefix.
  EXPECT_EQ(error.rfind("broken.json:2: ", 0), 0u) << error;

  EXPECT_EQ(describeJson(Json::parse(R"([1, 2])")), "a list");
  EXPECT_EQ(describeJson(Json::parse(R"({"a": 1})")), "an object");
  EXPECT_EQ(describeJson(Json(1.5)), "1.5");
  EXPECT_EQ(describeJson(Json("short")), "\"short\"");
  // Long text is cut to its first 40 characters, with the dots inside the quotes.
  EXPECT_EQ(describeJson(Json(std::string(1000, 'x'))), "\"" + std::string(40, 'x') + "...\"");
}

}  // namespace
}  // namespace cl
