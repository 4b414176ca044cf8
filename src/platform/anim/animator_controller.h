#pragma once

// An animator's state machine, read from assets/animations/<name>.json:
//
//   {
//     "defaultState": "Closed",                 // required; else the first state by name
//     "parameters": {"Open": false},             // bool parameters and their defaults
//     "clips": {                                 // shared clips, named
//       "Opening": {
//         "duration": 0.5,                       // seconds; the last key or event when absent
//         "loop": false,
//         "tracks": [
//           {"path": "Door", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [1, 0, 0]]]},
//           {"path": "Door", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 90, 0]]]},
//           {"path": "Sign", "property": "scale",    "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 2]]]},
//           {"path": "",     "property": "active",   "keys": [[0, true], [0.4, false]]}
//         ],
//         "events": [{"time": 0.25, "operation": "Open"}, {"time": 0.5, "operation": "Say", "arg":
//         "hi"}]
//       }
//     },
//     "states": {
//       "Closed": {},                            // no clip: holds the pose
//       "Opening": {"clip": "Opening"},           // a shared clip by name...
//       "Wave": {"clip": {"duration": 1, "loop": true, "tracks": [...]}}  // ...or one inline
//     },
//     "transitions": [                           // checked in order; the first that fits is taken
//       {"from": "Closed", "to": "Opening", "conditions": {"Open": true}},
//       {"from": "Opening", "to": "Closed", "exitTime": true},   // once the clip has ended
//       {"from": "any", "to": "Closed", "conditions": {"Open": false}}  // "any" never re-enters
//       itself
//     ]
//   }
//
// Tracks name objects below the animator ("" is its own object, "A/B" a grandchild); positions,
// rotations (Euler degrees) and scales are local and interpolate linearly, the active flag steps.
// Events call an operation by name, with an optional bool/int/float/text argument, on the
// behaviours of the animator's object. Transitions are immediate (no blending). Problems that
// leave the rest usable (a state or clip that is missing, a malformed track) are kept in
// problems() and reported by each animator that uses the controller.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/engine/assets.h"
#include "platform/engine/json_fwd.h"

namespace cl {

struct AnimatorStateDef {
  std::string name;
  int clip = -1;  // index into clips(), or none
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 is "any"
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool exitTime = false;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "AnimatorController";

  // Null (and `error` set) only when the document is not a usable controller at all.
  static std::shared_ptr<AnimatorController> parse(const Json& doc, const std::string& file,
                                                   std::string& error);
  static std::shared_ptr<AnimatorController> parseText(const std::string& text,
                                                       const std::string& file, std::string& error);

  const std::string& file() const { return file_; }
  const std::vector<AnimatorStateDef>& states() const { return states_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<std::pair<std::string, bool>>& parameters() const { return parameters_; }
  int defaultState() const { return defaultState_; }  // -1 when there are no states
  const std::vector<std::string>& problems() const { return problems_; }

  int findState(std::string_view name) const;
  const AnimationClip* clipOf(int state) const;

 private:
  std::string file_;
  std::vector<AnimatorStateDef> states_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::pair<std::string, bool>> parameters_;
  int defaultState_ = -1;
  std::vector<std::string> problems_;
};

}  // namespace cl
