#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

enum class TrackProperty { Position, Rotation, Scale, Active };

// One key of a track; an active flag is held in value.x (0 or 1).
struct AnimationKey {
  float time = 0.0f;
  Vec3 value{0.0f};
};

// Keys of one property of one object below the animator ("" is the animator's own object).
struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::Position;
  std::vector<AnimationKey> keys;  // sorted by time, at least one

  // Position, rotation (Euler degrees) and scale interpolate linearly; the active flag steps.
  Vec3 sample(float time) const;
};

struct AnimationEventDef {
  float time = 0.0f;
  std::string operation;
  Arg arg;
};

// A timed pose sequence with events. Built by AnimatorController from its JSON.
class AnimationClip {
 public:
  std::string name;
  float duration = 0.0f;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEventDef> events;  // sorted by time, inside [0, duration]

  // The clip-local time for `stateTime` seconds since the clip started.
  float localTime(double stateTime) const;
  bool loops() const { return loop && duration > 1e-6f; }
};

}  // namespace cl
