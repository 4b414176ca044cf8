/*
 * Moves a value towards a target by one spring step, with one template serving both floats and
 * vectors.
 */
#include "platform/packages/vehicle/smooth_damp.h"

#include <algorithm>

namespace cl {
namespace {
// The exact spring, exp(-omega dt), approximated closely enough for any frame length.
template <class T>
T damp(T current, T target, T& velocity, float smoothTime, float dt) {
  // A zero or negative smoothTime would break the division below.
  smoothTime = std::max(smoothTime, 1e-4f);
  // Written as a negated test so that a NaN dt also leaves value and velocity untouched.
  if (!(dt > 0.0f)) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const T change = current - target;
  const T temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}
}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  return damp(current, target, velocity, smoothTime, dt);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  return damp(current, target, velocity, smoothTime, dt);
}

}  // namespace cl
