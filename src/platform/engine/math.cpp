/*
 * Converts rotations between quaternions and Euler degrees, builds look rotations and measures the
 * angle between two rotations.
 */
#include "platform/engine/math.h"

#include <cmath>

namespace cl {

Quat quatFromEuler(Vec3 d) {
  return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

namespace {
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -1e-6 rounds to exactly 360 after the addition, so this step
  // brings it back to 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Vec3 eulerFromQuat(Quat q) {
  // Inverse of R = Ry * Rx * Rz: read x from the z column, y and z from the rest.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes column first, so this is the y entry of the z column, which equals -sin(x).
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis; z is set to 0 and y carries
    // the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return identityQuat();
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // The cross product vanishes when forward is parallel to up, so another axis stands in for up.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float angleBetween(Quat a, Quat b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 0.999999f) return 0.0f;
  return glm::degrees(2.0f * std::acos(glm::clamp(d, 0.0f, 1.0f)));
}

}  // namespace cl
