/*
 * Builds an AnimatorController from JSON text or a parsed document, turning the names in it into
 * indices. Parameters, clips, states, the default state and transitions are read in that order,
 * because states look up clips and transitions look up states and parameters. A document without
 * usable states gives null and sets the error. Smaller faults are noted in the problem list while
 * the faulty piece is dropped, defaulted or kept, so the rest can still play.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/json.h"
#include "platform/engine/json_text.h"
#include "platform/engine/reflection.h"

namespace cl {
namespace {

// A JSON number too large for a float, such as 1e300, can turn into infinity in the conversion, so
// being a number is not enough to pass.
bool readNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return std::isfinite(out);
}

// Lenient lookups: a member of the wrong type reads as the default instead of throwing.
std::string textOf(const Json& j, const char* key, std::string def = {}) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
bool flagOf(const Json& j, const char* key, bool def = false) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}

// On failure `out` may already hold the first components; readTrack drops the whole track then, so
// they go no further.
bool readVec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i)
    if (!readNumber(j[i], out[i])) return false;
  return true;
}

// One bad key refuses the entire track, with the reason in `problem`. A track that passes has at
// least one key, which readClip relies on when it takes keys.back().
bool readTrack(const Json& j, AnimationTrack& track, std::string& problem) {
  if (!j.is_object()) {
    problem = "a track is not an object";
    return false;
  }
  track.path = textOf(j, "path");
  std::string property = textOf(j, "property");
  if (property == "position")
    track.property = TrackProperty::Position;
  else if (property == "rotation")
    track.property = TrackProperty::Rotation;
  else if (property == "scale")
    track.property = TrackProperty::Scale;
  else if (property == "active")
    track.property = TrackProperty::Active;
  else {
    problem = "track \"" + track.path + "\" has unknown property \"" + property + "\"";
    return false;
  }
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) {
    problem = "track \"" + track.path + "\" " + property + " has no keys";
    return false;
  }
  for (const Json& k : *keys) {
    AnimationKey key;
    // A key is a [time, value] pair. The shape is checked first, so k[0] and k[1] are not touched
    // unless both exist.
    bool ok = k.is_array() && k.size() == 2 && readNumber(k[0], key.time);
    if (ok && track.property == TrackProperty::Active) {
      ok = k[1].is_boolean();
      // The flag shares the vector storage of the other properties: true is kept as 1 in x, false
      // as 0.
      if (ok) key.value.x = k[1].get<bool>() ? 1.0f : 0.0f;
    } else if (ok) {
      ok = readVec3(k[1], key.value);
    }
    if (!ok) {
      problem = "track \"" + track.path + "\" " + property + " has a bad key " + describeJson(k);
      return false;
    }
    track.keys.push_back(key);
  }
  // Keys may be listed in any order; after this the last one has the latest time. Keys with equal
  // times stay in file order, so a jump written as two keys at 0.5 keeps its direction.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  return true;
}

// A clip comes back even for bad input, merely with less in it, so the caller can store it and a
// state that names it still finds an index.
AnimationClip readClip(const Json& j, const std::string& name, std::vector<std::string>& problems) {
  AnimationClip clip;
  clip.name = name;
  if (!j.is_object()) {
    problems.push_back("clip \"" + name + "\" is not an object");
    return clip;
  }
  clip.loop = flagOf(j, "loop");
  // Collects the latest key or event time, for use when no duration is given. Keys up to 0.5 and
  // an event at 0.8 give 0.8; with "duration": 0.6 the clip lasts 0.6 and that event moves back to
  // 0.6.
  float last = 0.0f;
  if (auto tracks = j.find("tracks"); tracks != j.end() && tracks->is_array()) {
    for (const Json& t : *tracks) {
      AnimationTrack track;
      std::string problem;
      if (!readTrack(t, track, problem)) {
        problems.push_back("clip \"" + name + "\": " + problem);
        continue;
      }
      last = std::max(last, track.keys.back().time);
      clip.tracks.push_back(std::move(track));
    }
  }
  if (auto events = j.find("events"); events != j.end() && events->is_array()) {
    for (const Json& e : *events) {
      AnimationEventDef ev;
      // The order of these tests matters: [] on a const object needs the member to exist, so
      // contains() comes first.
      bool ok = e.is_object() && e.contains("time") && readNumber(e["time"], ev.time) &&
                e.contains("operation") && e["operation"].is_string();
      if (ok) ev.operation = e["operation"].get<std::string>();
      if (ok && e.contains("arg")) ok = argFromJson(e["arg"], ev.arg);
      if (!ok || ev.operation.empty()) {
        problems.push_back("clip \"" + name + "\" has a bad event " + describeJson(e));
        continue;
      }
      last = std::max(last, ev.time);
      clip.events.push_back(std::move(ev));
    }
  }
  float duration = last;
  // A duration that is not a number is reported and leaves the collected time in place.
  if (j.contains("duration") && !readNumber(j["duration"], duration))
    problems.push_back("clip \"" + name + "\" has a bad duration");
  // A negative duration becomes 0, which also keeps the bounds of the clamp below in order.
  clip.duration = std::max(0.0f, duration);
  for (auto& ev : clip.events) ev.time = std::clamp(ev.time, 0.0f, clip.duration);
  // Sorting comes after the clamp, so events that were pulled back to the end count as
  // simultaneous and keep their file order: with a duration of 0.6, events listed at 0.9 and then
  // 0.8 both land on 0.6 and the first listed stays first.
  std::stable_sort(
      clip.events.begin(), clip.events.end(),
      [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
  return clip;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::parseText(const std::string& text,
                                                                  const std::string& file,
                                                                  std::string& error) {
  auto doc = parseJsonText(text, file, error);
  if (!doc) return nullptr;
  return parse(*doc, file, error);
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const Json& doc,
                                                              const std::string& file,
                                                              std::string& error) {
  if (!doc.is_object()) {
    error = file + ": an animator controller is a JSON object";
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->file_ = file;
  auto& problems = c->problems_;

  if (auto params = doc.find("parameters"); params != doc.end()) {
    if (params->is_object()) {
      for (auto it = params->begin(); it != params->end(); ++it) {
        if (it.value().is_boolean())
          c->parameters_.emplace_back(it.key(), it.value().get<bool>());
        else
          problems.push_back("parameter \"" + it.key() + "\" is not a bool");
      }
    } else {
      problems.push_back("\"parameters\" is not an object");
    }
  }

  // Runs parallel to clips_ while the shared clips are read: clipNames[i] is the name of
  // clips_[i]. Inline clips are appended later without an entry here, so one state cannot name the
  // inline clip of another.
  std::vector<std::string> clipNames;
  if (auto clips = doc.find("clips"); clips != doc.end() && clips->is_object()) {
    for (auto it = clips->begin(); it != clips->end(); ++it) {
      c->clips_.push_back(readClip(it.value(), it.key(), problems));
      clipNames.push_back(it.key());
    }
  }

  // At least one state is required, because index 0 is the fallback default state and states_[0]
  // is read below.
  auto states = doc.find("states");
  if (states == doc.end() || !states->is_object() || states->empty()) {
    error = file + ": no \"states\"";
    return nullptr;
  }
  for (auto it = states->begin(); it != states->end(); ++it) {
    AnimatorStateDef s;
    s.name = it.key();
    const Json& body = it.value();
    const Json* clip = body.is_object() && body.contains("clip") ? &body["clip"] : nullptr;
    if (clip && clip->is_string()) {
      auto found = std::find(clipNames.begin(), clipNames.end(), clip->get<std::string>());
      // A state whose clip cannot be found is kept with clip -1, so transitions to it still
      // resolve.
      if (found == clipNames.end())
        problems.push_back("state \"" + s.name + "\" names missing clip \"" +
                           clip->get<std::string>() + "\"");
      else
        s.clip = static_cast<int>(found - clipNames.begin());
    } else if (clip && clip->is_object()) {
      // An inline clip takes the name of its state and goes behind the shared ones, which leaves
      // earlier indices unchanged: after two shared clips the first inline one gets index 2.
      c->clips_.push_back(readClip(*clip, s.name, problems));
      s.clip = static_cast<int>(c->clips_.size() - 1);
    } else if (clip && !clip->is_null()) {
      problems.push_back("state \"" + s.name + "\" has a bad clip");
    }
    c->states_.push_back(std::move(s));
  }

  // Stands both when no default is given and when the given name is unknown.
  c->defaultState_ = 0;
  if (auto def = doc.find("defaultState"); def != doc.end() && def->is_string()) {
    int i = c->findState(def->get<std::string>());
    if (i < 0)
      problems.push_back("default state names missing state \"" + def->get<std::string>() + "\"");
    else
      c->defaultState_ = i;
  } else {
    problems.push_back("no \"defaultState\"; using \"" + c->states_[0].name + "\"");
  }

  if (auto transitions = doc.find("transitions");
      transitions != doc.end() && transitions->is_array()) {
    int index = 0;
    for (const Json& t : *transitions) {
      // Refused entries are counted too, so the number in a message is the position in the file's
      // list, starting at 0.
      std::string where = "transition " + std::to_string(index++);
      if (!t.is_object()) {
        problems.push_back(where + " is not an object");
        continue;
      }
      AnimatorTransition tr;
      std::string from = textOf(t, "from", "any");
      std::string to = textOf(t, "to");
      // An absent or non-text "from" also reads as "any" and leaves tr.from at -1. The word is
      // reserved here: a state called "any" cannot be picked as a source.
      if (from != "any") {
        tr.from = c->findState(from);
        if (tr.from < 0) {
          problems.push_back(where + " names missing state \"" + from + "\"");
          continue;
        }
      }
      tr.to = c->findState(to);
      if (tr.to < 0) {
        problems.push_back(where + " names missing state \"" + to + "\"");
        continue;
      }
      tr.exitTime = flagOf(t, "exitTime");
      bool ok = true;
      // Without "conditions" the list stays empty and the transition is kept. One value that is
      // not a bool refuses the whole transition, since dropping just that condition would let it
      // fit more often than written.
      if (auto conds = t.find("conditions"); conds != t.end()) {
        if (!conds->is_object())
          ok = false;
        else
          for (auto it = conds->begin(); it != conds->end(); ++it) {
            if (!it.value().is_boolean()) {
              ok = false;
              break;
            }
            tr.conditions.push_back({it.key(), it.value().get<bool>()});
          }
      }
      if (!ok) {
        problems.push_back(where + " has bad conditions (expected {\"Param\": bool})");
        continue;
      }
      // An unknown parameter is reported, but the transition is kept with its condition.
      for (const auto& cond : tr.conditions) {
        bool known = std::any_of(c->parameters_.begin(), c->parameters_.end(),
                                 [&](const auto& p) { return p.first == cond.parameter; });
        if (!known)
          problems.push_back(where + " tests missing parameter \"" + cond.parameter + "\"");
      }
      c->transitions_.push_back(std::move(tr));
    }
  }
  return c;
}

// Gives -1 for an unknown name. parse() calls this on the half-built controller, which works once
// states_ is filled.
int AnimatorController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Null both for an index out of range, such as -1 before a state is entered, and for a state
// without a clip. The pointer leads into clips_, so the controller must outlive its use.
const AnimationClip* AnimatorController::clipOf(int state) const {
  if (state < 0 || state >= static_cast<int>(states_.size())) return nullptr;
  int clip = states_[state].clip;
  return clip < 0 ? nullptr : &clips_[clip];
}

}  // namespace cl
