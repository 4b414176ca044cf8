/*
 * Evaluates tracks at a clip time and maps the running time of a state onto the clip.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace cl {

Vec3 AnimationTrack::sample(float time) const {
  if (keys.empty()) return Vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The early returns leave only times strictly inside the keys, so both neighbours exist. With
  // keys at 1 and 3, time 1.5 gives f = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (property == TrackProperty::Active) return a.value;
  float span = b.time - a.time;
  float f = span > 0.0f ? (time - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * f;
}

float AnimationClip::localTime(double stateTime) const {
  if (stateTime <= 0.0) return 0.0f;
  // A 2 s loop at state time 5 is at 1.
  if (loops()) return static_cast<float>(std::fmod(stateTime, static_cast<double>(duration)));
  return static_cast<float>(std::min(stateTime, static_cast<double>(duration)));
}

}  // namespace cl
