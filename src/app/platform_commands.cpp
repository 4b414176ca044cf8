/*
 * Lets a console script stand in for the player and the desktop: it clicks widgets, feeds keys,
 * touches and controller input, moves objects, sets the clock and reads back what was shown or
 * played. Each handler takes the words after the command's name, checks them, looks its subsystem
 * up in the engine anew and answers with a reply. Bad words or a missing object come back as a
 * failure with a reason. Of these handlers only screenshot calls runFrames itself;
 * addPlatformCommands binds them all to one console.
 */
#include "app/platform_commands.h"

#include "app/console.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/services/wall_clock.h"
#include "platform/ui/ui.h"

namespace cl {
namespace {

using Args = ConsoleArgs;
using Reply = ConsoleReply;

// clickPath does the work and fills in the reason when it refuses; a success only echoes the path.
Reply click(Console& console, const Args& a) {
  if (a.size() != 1) return a.usageError();
  std::string error;
  if (!clickPath(console.engine(), a[0], error)) return Reply::failure(error);
  return Reply::success({{"path", a[0]}});
}

// Fails when no result comes back for the path, not when the text is empty, so a blank widget
// still answers with success.
Reply text(Console& console, const Args& a) {
  if (a.size() != 1) return a.usageError();
  auto t = textOf(console.engine(), a[0]);
  if (!t) return Reply::failure("no text widget at \"" + a[0] + "\"");
  return Reply::success({{"path", a[0]}, {"text", *t}});
}

// window focus|blur|minimise|restore: what the desktop tells a window that the player leaves
// or comes back to. Answers whether the sound is held.
Reply window(Console& console, const Args& a) {
  Engine& e = console.engine();
  if (a.size() != 1) return Reply::failure("usage: window focus|blur|minimise|restore");
  // The two flags run opposite ways: focus sends true for coming back, while minimise sends true
  // for leaving.
  if (a[0] == "focus" || a[0] == "blur")
    e.notifyFocus(a[0] == "focus");
  else if (a[0] == "minimise" || a[0] == "restore")
    e.notifyPause(a[0] == "minimise");
  else
    return Reply::failure("usage: window focus|blur|minimise|restore");
  AudioSystem* audio = e.subsystem<AudioSystem>();
  // Without an audio subsystem the answer is muted: false and not a failure, since the window
  // events were delivered all the same.
  return Reply::success({{"muted", audio && audio->devicePaused()}});
}

// Null when no Input is installed, so callers test the result before using it.
Input* inputOf(Console& console) {
  return console.engine().subsystem<Input>();
}

// key down|up NAME
Reply key(Console& console, const Args& a) {
  Input* in = inputOf(console);
  if (!in) return Reply::failure("there is no input subsystem");
  // The count is tested first, which makes reading a[0] and a[1] valid here and below.
  if (a.size() != 2 || (a[0] != "down" && a[0] != "up"))
    return Reply::failure("usage: key down|up NAME");
  // The name is resolved before any event is sent, so an unknown key changes no input state.
  auto k = keyFromName(a[1]);
  if (!k) return Reply::failure("unknown key \"" + a[1] + "\"");
  if (a[0] == "down")
    in->keyDown(*k);
  else
    in->keyUp(*k);
  return Reply::success();
}

// touch down|move ID X Y, touch up|cancel ID [X Y]: screen pixels from the bottom left.
Reply touch(Console& console, const Args& a) {
  static const char* kUsage = "usage: touch down|move ID X Y, touch up|cancel ID [X Y]";
  Input* in = inputOf(console);
  if (!in) return Reply::failure("there is no input subsystem");
  if (a.size() < 2) return Reply::failure(kUsage);
  const std::string& what = a[0];
  constexpr int kMaxFingerId = 1000000;
  int id = 0;
  // Ids from -1000000 to 1000000 pass, both ends included; 1000001 or a word that is no number is
  // refused before any touch is sent.
  if (!parseNumber(a[1], id) || id < -kMaxFingerId || id > kMaxFingerId)
    return Reply::failure("bad touch id \"" + a[1] + "\"");
  Vec2 pos{0.0f};
  // Only exactly four words carry a position. "touch up 1 5" has three, so hasPos is false, the 5
  // is not parsed, and the call ends in the usage text.
  const bool hasPos = a.size() == 4;
  if (hasPos && (!parseNumber(a[2], pos.x) || !parseNumber(a[3], pos.y)))
    return Reply::failure("bad touch position \"" + a[2] + " " + a[3] + "\"");
  if ((what == "down" || what == "move") && hasPos) {
    if (what == "down")
      in->touchBegin(id, pos);
    else
      in->touchMove(id, pos);
    return Reply::success();
  }
  // Both forms are accepted with or without a position. A cancel's position must still parse as
  // numbers but is not passed on; an up without one ends the touch by its id alone.
  if ((what == "up" || what == "cancel") && (hasPos || a.size() == 2)) {
    if (what == "cancel")
      in->touchCancel(id);
    else if (hasPos)
      in->touchEnd(id, pos);
    else
      in->touchEnd(id);
    return Reply::success();
  }
  // Reached by an unknown verb, by down or move without both coordinates, and by a wrong number of
  // words.
  return Reply::failure(kUsage);
}

// pad down|up BUTTON, pad axis AXIS VALUE: the first game controller, connected by its input.
Reply pad(Console& console, const Args& a) {
  static const char* kUsage = "usage: pad down|up BUTTON, pad axis AXIS VALUE";
  Input* in = inputOf(console);
  if (!in) return Reply::failure("there is no input subsystem");
  // Verb and word count together choose the form, so "pad axis NAME" without a value matches
  // neither branch and gets the usage text.
  if (a.size() == 2 && (a[0] == "down" || a[0] == "up")) {
    auto b = controllerButtonFromName(a[1]);
    if (!b) return Reply::failure("unknown controller button \"" + a[1] + "\"");
    if (a[0] == "down")
      in->controllerButtonDown(*b);
    else
      in->controllerButtonUp(*b);
    return Reply::success();
  }
  if (a.size() == 3 && a[0] == "axis") {
    auto axis = controllerAxisFromName(a[1]);
    if (!axis) return Reply::failure("unknown controller axis \"" + a[1] + "\"");
    float value = 0.0f;
    // Both ends are allowed: -1 and 1 pass, 1.5 is refused and the axis keeps its former value.
    if (!parseNumber(a[2], value) || value < -1.0f || value > 1.0f)
      return Reply::failure("an axis value is a number from -1 to 1, not \"" + a[2] + "\"");
    in->setControllerAxis(*axis, value);
    return Reply::success();
  }
  return Reply::failure(kUsage);
}

Reply sounds(Console& console, const Args& a) {
  if (a.size() != 0) return a.usageError();
  AudioSystem* audio = console.engine().subsystem<AudioSystem>();
  if (!audio) return Reply::failure("there is no audio subsystem");
  // Made an array from the start, so that with nothing played the answer is an empty list and not
  // null. Reading the records does not clear them here.
  Json list = Json::array();
  for (const auto& s : audio->played())
    list.push_back({{"source", s.source}, {"clip", s.clip}, {"oneShot", s.oneShot}});
  return Reply::success({{"sounds", std::move(list)}});
}

Reply teleport(Console& console, const Args& a) {
  if (a.size() != 4) return a.usageError();
  // Only paths from the root are looked up; a bare name or an empty word gets the same "no object"
  // answer.
  SceneObject* o = a[0].starts_with("/") ? console.engine().find(a[0]) : nullptr;
  if (!o) return Reply::failure("no object at \"" + a[0] + "\"");
  // All three numbers are parsed before anything moves, so "teleport /Car 1 2 x" leaves the object
  // where it was.
  float v[3];
  for (int i = 0; i < 3; ++i)
    if (!parseNumber(a[1 + i], v[i])) return Reply::failure("not a number: \"" + a[1 + i] + "\"");
  Vec3 p(v[0], v[1], v[2]);
  // The physics world takes a moved transform over as a teleport; a body also stops, so that
  // it does not carry its old speed to the new place.
  o->transform().setPosition(p);
  // Only a body on the named object itself is stopped; an object without one is just moved.
  if (auto* body = o->getComponent<RigidBody>()) {
    body->setVelocity(Vec3(0.0f));
    body->setAngularVelocity(Vec3(0.0f));
  }
  return Reply::success({{"path", a[0]}, {"position", {p.x, p.y, p.z}}});
}

// Draws the next frame (one frame of the console's clock) and writes it.
Reply screenshot(Console& console, const Args& a) {
  if (a.size() != 1) return a.usageError();
  Renderer* renderer = console.engine().subsystem<Renderer>();
  if (!renderer) return Reply::failure("there is no renderer");
  std::string error;
  // The request has to come before the frame, because it is the frame run next that fulfils it.
  if (!renderer->requestScreenshot(a[0], &error)) return Reply::failure(error);
  console.engine().runFrames(1, console.fixedDt());
  // The answer is final: a shot whose frame was not drawn is not written later.
  if (renderer->screenshotPending()) renderer->cancelScreenshots("no frame was drawn");
  const auto& shots = renderer->screenshots();
  // The last record is taken as this request's outcome, so the list must not be empty here and a
  // pending shot must be settled first.
  if (!shots.back().ok) return Reply::failure(shots.back().error);
  return Reply::success({{"file", a[0]}, {"frame", shots.back().frame}});
}

// utc, utc set TEXT: the wall clock that day-long rules read, as ISO-8601 UTC text.
Reply utc(Console& console, const Args& a) {
  WallClock& clock = WallClock::of(console.engine());
  if (a.size() == 2 && a[0] == "set") {
    auto t = WallClock::parseIsoText(a[1]);
    if (!t) return Reply::failure("not a UTC time like 2026-12-24T15:04:05Z: \"" + a[1] + "\"");
    clock.setUtcNow(*t);
  } else if (a.size() != 0) {
    // Also catches "utc set" without a time, which has one word and so matches neither form.
    return a.usageError();
  }
  // Shared by both forms: after a set, the answer is read back from the clock.
  return Reply::success({{"utc", WallClock::isoText(clock.utcNow())}});
}

}  // namespace

void addPlatformCommands(Console& console) {
  // The commands keep this pointer, so the console must stay at the same address for as long as
  // they can be called.
  Console* c = &console;
  console.addCommand("click", "click PATH", [c](const Args& a) { return click(*c, a); });
  console.addCommand("text", "text PATH", [c](const Args& a) { return text(*c, a); });
  console.addCommand("key", "key down|up NAME", [c](const Args& a) { return key(*c, a); });
  console.addCommand("touch", "touch down|move ID X Y | touch up|cancel ID [X Y]",
                     [c](const Args& a) { return touch(*c, a); });
  console.addCommand("pad", "pad down|up BUTTON | pad axis AXIS VALUE",
                     [c](const Args& a) { return pad(*c, a); });
  console.addCommand("sounds", "sounds", [c](const Args& a) { return sounds(*c, a); });
  console.addCommand("screenshot", "screenshot FILE",
                     [c](const Args& a) { return screenshot(*c, a); });
  console.addCommand("teleport", "teleport PATH X Y Z",
                     [c](const Args& a) { return teleport(*c, a); });
  console.addCommand("utc", "utc [set TEXT]", [c](const Args& a) { return utc(*c, a); });
  console.addCommand("window", "window focus|blur|minimise|restore",
                     [c](const Args& a) { return window(*c, a); });
}

}  // namespace cl
