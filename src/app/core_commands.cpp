/*
 * Fills the console's table with commands that step the engine, inspect and change its scene
 * objects, and report settings, events and log lines. A handler checks its arguments, does the
 * work and returns a reply; the lookup helpers return null or nothing and fill a failure reply
 * that the handler passes on. frames, advance and wait-scene run frames of the console's fixed
 * length under one shared cap. get, set and call reach components through reflection, by type name
 * and member name.
 */
#include "app/core_commands.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/json_text.h"
#include "platform/engine/reflection.h"
#include "platform/engine/wait_notes.h"
#include "platform/services/analytics_log.h"
#include "platform/store/settings_service.h"

namespace cl {
namespace {

using Args = ConsoleArgs;
using Reply = ConsoleReply;

// Components marked for destruction can still be in the object's list; they are left out so that
// the answer shows what remains.
Json componentNames(const SceneObject& o) {
  Json names = Json::array();
  for (const auto& c : o.components())
    if (!c->destroyRequested()) names.push_back(c->typeName());
  return names;
}

// depth counts the levels still to list below this node. With depth 1 the children are listed, and
// each child that has children of its own shows only their number.
Json treeNode(SceneObject& o, int depth) {
  Json node = {{"name", o.name()},
               {"active", o.activeSelf()},
               {"activeInHierarchy", o.activeInHierarchy()},
               {"components", componentNames(o)}};
  const auto& children = o.transform().children();
  if (depth == 0) {
    // Tells the reader that the listing was cut here. A leaf gets neither childCount nor children
    // at depth 0.
    if (!children.empty()) node["childCount"] = children.size();
    return node;
  }
  Json list = Json::array();
  for (Transform* t : children) list.push_back(treeNode(t->object(), depth - 1));
  node["children"] = std::move(list);
  return node;
}

// Looks up PATH, or says why not.
SceneObject* objectAt(Engine& engine, const std::string& path, Reply& failure) {
  // Only absolute paths are accepted: "Car" is refused here without a search, so a malformed path
  // reads differently from a missing object.
  if (path.empty() || path[0] != '/') {
    failure = Reply::failure("object paths start with /: \"" + path + "\"");
    return nullptr;
  }
  SceneObject* o = engine.find(path);
  if (!o) failure = Reply::failure("no object at \"" + path + "\"");
  return o;
}

// Reads a[0] and a[1] unchecked, so the caller must have verified the argument count first, as
// get, set and call do.
Component* componentAt(Engine& engine, const Args& a, Reply& failure) {
  SceneObject* o = objectAt(engine, a[0], failure);
  if (!o) return nullptr;
  Component* c = findComponentByTypeName(*o, a[1]);
  if (!c) failure = Reply::failure("no " + a[1] + " on \"" + a[0] + "\"");
  return c;
}

// The limit is also given in seconds, since advance and wait-scene take seconds: at 60 frames a
// second it is about 16667 s.
Reply tooManyFrames(const Args& a, double dt) {
  return Reply::failure(a.command + ": at most " + std::to_string(Console::kMaxFramesPerCommand) +
                        " frames at a time (" + formatNumber(Console::kMaxFramesPerCommand * dt) +
                        " s at this frame length)");
}

// Frames of `dt` that `seconds` take, or a failure when that is more than one command runs.
std::optional<int> framesFor(const Args& a, double seconds, double dt, Reply& failure) {
  // A started frame counts as a whole one: 1.2 s at 0.5 s a frame is 2.4, so 3 frames. Subtracting
  // 1e-9 keeps a quotient such as 3.0000000000000004, which only rounding pushed past 3, from
  // costing a fourth frame.
  const double frames = std::ceil(seconds / dt - 1e-9);
  // Compared while still a double, because converting a value outside the range of int is
  // undefined.
  if (frames > Console::kMaxFramesPerCommand) {
    failure = tooManyFrames(a, dt);
    return std::nullopt;
  }
  return static_cast<int>(std::max(frames, 0.0));
}

// These are the same words that "settings set" accepts as TYPE, so a reported type can be typed
// back.
const char* typeName(ValueType t) {
  switch (t) {
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::String:
      return "string";
  }
  return "string";
}

// The tag must agree with the alternative held in data, or std::get throws. Floats go through
// floatToJson so that 0.1 does not print with its widening digits.
Json valueToJson(const Value& v) {
  switch (v.type()) {
    case ValueType::Int:
      return std::get<std::int32_t>(v.data);
    case ValueType::Float:
      return floatToJson(std::get<float>(v.data));
    case ValueType::String:
      return std::get<std::string>(v.data);
  }
  return nullptr;
}

Json timeFields(Engine& e) {
  const Time& t = e.time();
  return {{"time", t.time},
          {"unscaledTime", t.unscaledTime},
          {"timeScale", floatToJson(t.timeScale)},
          {"frameCount", t.frameCount},
          {"realtime", t.realtimeSinceStartup}};
}

// Each subcommand matches on its name and its exact argument count; whatever matches none, such as
// "get" without a key, reaches the usage error at the end.
Reply settingsCommand(Engine& engine, const Args& a) {
  if (a.size() == 0) return a.usageError();
  SettingsStore& store = settings(engine);
  const std::string& sub = a[0];
  if (sub == "get" && a.size() == 2) {
    auto value = store.get(a[1]);
    // A missing key is a successful answer, so a script can probe for keys without treating the
    // reply as an error.
    if (!value) return Reply::success({{"key", a[1]}, {"exists", false}});
    return Reply::success({{"key", a[1]},
                           {"exists", true},
                           {"type", typeName(value->type())},
                           {"value", valueToJson(*value)}});
  }
  if (sub == "set" && a.size() == 4) {
    const std::string& key = a[1];
    const std::string& type = a[2];
    const std::string& text = a[3];
    if (key.empty()) return Reply::failure("settings set: the key is empty");
    // Each branch parses the text completely before it writes, so a bad number or an unknown type
    // leaves the store as it was.
    if (type == "int") {
      int v = 0;
      if (!parseNumber(text, v))
        return Reply::failure("settings set: \"" + text + "\" is not a 32-bit int");
      store.setInt(key, v);
    } else if (type == "float") {
      float v = 0;
      if (!parseNumber(text, v))
        return Reply::failure("settings set: \"" + text + "\" is not a float");
      store.setFloat(key, v);
    } else if (type == "string") {
      store.setString(key, text);
    } else {
      return Reply::failure("settings set: type must be int, float or string, not \"" + type +
                            "\"");
    }
    // Hands the change to the writer now: the console's clock may not move for a while.
    store.requestSave();
    // Read back from the store, so the reply shows the value now held and not the typed text.
    auto value = store.get(key);
    return Reply::success({{"key", key}, {"type", type}, {"value", valueToJson(*value)}});
  }
  if (sub == "delete" && a.size() == 2) {
    // Must be asked before the deletion, after which the answer would be lost.
    bool existed = store.hasKey(a[1]);
    store.deleteKey(a[1]);
    store.requestSave();
    return Reply::success({{"key", a[1]}, {"existed", existed}});
  }
  if (sub == "flush" && a.size() == 1) {
    // True only when every change so far is on the disk.
    return Reply::success({{"flushed", SettingsService::of(engine).flush()}});
  }
  if (sub == "dump" && a.size() == 1) {
    Json list = Json::array();
    for (const auto& [key, value] : store.dump())
      list.push_back(
          {{"key", key}, {"type", typeName(value.type())}, {"value", valueToJson(value)}});
    return Reply::success({{"settings", std::move(list)}});
  }
  return a.usageError();
}

}  // namespace

// The handlers copy the frame length but hold the engine, and for help and quit the console, by
// reference: both must outlive the commands. A command already in the table under one of these
// names is replaced.
void addCoreCommands(Console& console) {
  Engine& engine = console.engine();
  const double dt = console.fixedDt();

  console.addCommand("frames", "frames N", [&engine, dt](const Args& a) {
    int n = 0;
    double big = 0;
    if (a.size() != 1) return a.usageError();
    // A count too big for an int is still a count: the answer names the limit.
    if (!parseNumber(a[0], n) && !(parseNumber(a[0], big) && big > 0 && big == std::floor(big)))
      return a.usageError();
    if (n < 0) return a.usageError();
    // big is filled only when the int parse failed: 3000000000 gets here as a double and is told
    // the limit, while 2.5 was already answered with the usage. 2000000 fits an int and is caught
    // by the second test.
    if (big > 0 || n > Console::kMaxFramesPerCommand) return tooManyFrames(a, dt);
    engine.runFrames(n, dt);
    return Reply::success(timeFields(engine));
  });

  console.addCommand("advance", "advance SECONDS", [&engine, dt](const Args& a) {
    double s = 0;
    if (a.size() != 1 || !parseNumber(a[0], s) || s < 0) return a.usageError();
    Reply failure;
    // Rounding up can carry the game past the time asked for: with a frame of 0.02 s, advance 0.05
    // runs 3 frames, or 0.06 s.
    auto frames = framesFor(a, s, dt, failure);
    if (!frames) return failure;
    engine.runFrames(*frames, dt);
    return Reply::success(timeFields(engine));
  });

  console.addCommand("scene", "scene", [&engine](const Args& a) {
    if (a.size() != 0) return a.usageError();
    return Reply::success({{"scene", engine.sceneName()}});
  });

  console.addCommand("wait-scene", "wait-scene NAME MAXSECONDS", [&engine, dt](const Args& a) {
    double max = 0;
    if (a.size() != 2 || !parseNumber(a[1], max) || max < 0) return a.usageError();
    Reply failure;
    auto most = framesFor(a, max, dt, failure);
    if (!most) return failure;
    int frames = 0;
    // The name is tested before the first frame, so a scene that is already there answers with
    // waited 0, and MAXSECONDS 0 is a pure check. Running single frames stops the game on the
    // first frame that shows the scene. A quit request ends the wait early.
    while (engine.sceneName() != a[0] && frames < *most && !engine.quitRequested()) {
      engine.runFrames(1, dt);
      ++frames;
    }
    const double waited = frames * dt;
    // Tests the name again, not the frame count, because the scene may arrive on the last
    // permitted frame, which is a success. A wait cut short by a quit also fails here, with the
    // time that really passed.
    if (engine.sceneName() != a[0]) {
      // Why the game did not get there: what the scene's behaviours wait on, stopped time.
      std::string why;
      for (const std::string& note : WaitNotes::of(engine).notes()) why += "; " + note;
      if (engine.timeScale() <= 0.0f) why += "; game time is stopped (time scale 0)";
      return Reply::failure("timed out after " + formatNumber(waited) + " s waiting for scene \"" +
                            a[0] + "\" (the scene is \"" + engine.sceneName() + "\")" + why);
    }
    return Reply::success({{"scene", a[0]}, {"waited", waited}});
  });

  console.addCommand("tree", "tree [PATH] [DEPTH]", [&engine](const Args& a) {
    if (a.size() > 2) return a.usageError();
    int depth = std::numeric_limits<int>::max();
    if (a.size() == 2 && (!parseNumber(a[1], depth) || depth < 0)) return a.usageError();
    Json tree = Json::array();
    // DEPTH can only follow a PATH, so "/" stands for all the roots: "tree / 1" lists every root
    // with its direct children.
    if (a.size() == 0 || a[0] == "/") {
      for (SceneObject* r : engine.roots()) tree.push_back(treeNode(*r, depth));
    } else {
      Reply failure;
      SceneObject* o = objectAt(engine, a[0], failure);
      if (!o) return failure;
      tree.push_back(treeNode(*o, depth));
    }
    return Reply::success({{"tree", std::move(tree)}});
  });

  console.addCommand("find", "find PATH", [&engine](const Args& a) {
    if (a.size() != 1) return a.usageError();
    Reply failure;
    SceneObject* o = objectAt(engine, a[0], failure);
    if (!o) return failure;
    Json children = Json::array();
    for (Transform* t : o->transform().children()) children.push_back(t->object().name());
    return Reply::success({{"path", o->path()},
                           {"name", o->name()},
                           {"active", o->activeSelf()},
                           {"activeInHierarchy", o->activeInHierarchy()},
                           {"tag", o->tag()},
                           {"persistent", o->persistent()},
                           {"components", componentNames(*o)},
                           {"children", std::move(children)}});
  });

  console.addCommand("get", "get PATH COMPONENT FIELD", [&engine](const Args& a) {
    if (a.size() != 3) return a.usageError();
    Reply failure;
    Component* c = componentAt(engine, a, failure);
    if (!c) return failure;
    Json value;
    // writeField goes from the component into the JSON value; readField, used by set, goes the
    // other way. False means there is no such field.
    if (!writeField(*c, a[2], value))
      return Reply::failure(c->typeName() + " has no field \"" + a[2] + "\"");
    return Reply::success({{"value", std::move(value)}});
  });

  console.addCommand("set", "set PATH COMPONENT FIELD JSON", [&engine](const Args& a) {
    if (a.size() != 4) return a.usageError();
    Reply failure;
    Component* c = componentAt(engine, a, failure);
    if (!c) return failure;
    FieldReader reader;
    reader.engine = &engine;
    reader.self = &c->object();
    reader.where = a[0];
    std::string error;
    auto typed = jsonOrText(a[3], error);
    if (!typed) return Reply::failure("set: " + error);
    // Trouble can show as a false return or as entries in reader.errors, and either one refuses
    // the command. When no entry explains it, the reply just names the field.
    bool ok = readField(*c, a[2], *typed, reader);
    if (!ok || !reader.errors.empty()) {
      std::string text;
      for (const auto& e : reader.errors) text += (text.empty() ? "" : "; ") + e;
      return Reply::failure(text.empty() ? "cannot set " + a[2] : text);
    }
    Json value;
    // The reply carries what the component holds after the change, which need not be spelled as it
    // was typed.
    writeField(*c, a[2], value);
    return Reply::success({{"value", std::move(value)}});
  });

  console.addCommand("call", "call PATH COMPONENT OPERATION [ARG]", [&engine](const Args& a) {
    if (a.size() != 3 && a.size() != 4) return a.usageError();
    Reply failure;
    Component* c = componentAt(engine, a, failure);
    if (!c) return failure;
    Arg arg;
    if (a.size() == 4) {
      // Looked up only to learn the argument's kind. An unknown operation gives null, which the
      // test below allows for, and the name is left to callOperation.
      const MethodInfo* m = c->type().findMethod(a[2]);
      std::string error;
      // An error here is not reported: text nested too deeply is passed on as plain text, as is
      // JSON that argFromJson cannot convert.
      auto j = jsonOrText(a[3], error);
      // Text operations take the typed text as it is: 12 stays "12".
      if (!j || (m && m->arg == ArgKind::String) || !argFromJson(*j, arg)) arg = a[3];
    }
    Json result;
    std::string error;
    if (!callOperation(*c, a[2], arg, &result, &error)) return Reply::failure(error);
    // An operation without a result answers plain {"ok":true}, with no result field.
    if (result.is_null()) return Reply::success();
    return Reply::success({{"result", std::move(result)}});
  });

  console.addCommand("settings",
                     "settings get KEY | settings set KEY int|float|string VALUE | "
                     "settings delete KEY | settings dump | settings flush",
                     [&engine](const Args& a) { return settingsCommand(engine, a); });

  console.addCommand("events", "events", [&engine](const Args& a) {
    if (a.size() != 0) return a.usageError();
    Json list = Json::array();
    for (const auto& e : AnalyticsLog::of(engine).events())
      list.push_back({{"sink", analyticsSinkName(e.sink)}, {"name", e.name}});
    return Reply::success({{"events", std::move(list)}});
  });

  console.addCommand("log", "log", [&engine](const Args& a) {
    if (a.size() != 0) return a.usageError();
    Json list = Json::array();
    for (const auto& line : engine.log().lines())
      list.push_back({{"level", logLevelName(line.level)}, {"text", line.text}});
    return Reply::success({{"lines", std::move(list)}});
  });

  console.addCommand("time", "time", [&engine](const Args& a) {
    if (a.size() != 0) return a.usageError();
    return Reply::success(timeFields(engine));
  });

  // The table is read when help runs, so commands added after these are listed too.
  console.addCommand("help", "help", [&console](const Args& a) {
    if (a.size() != 0) return a.usageError();
    Json list = Json::array();
    for (const auto& [name, usage] : console.commands())
      list.push_back({{"name", name}, {"usage", usage}});
    return Reply::success({{"commands", std::move(list)}});
  });

  console.addCommand("quit", "quit", [&engine, &console](const Args& a) {
    if (a.size() != 0) return a.usageError();
    // Flushed before anything stops, so that the reply can say whether the changes reached the
    // disk. A failed flush is reported but does not prevent the quit.
    bool flushed = SettingsService::of(engine).flush();
    console.requestQuit();
    engine.quit();
    return Reply::success({{"flushed", flushed}});
  });
}

}  // namespace cl
