#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace cl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// World convention: x right, y up, z forward. Euler angles are degrees applied z, then x, then y
// (about the fixed axes), so yaw is the last and outermost rotation.
Quat quatFromEuler(Vec3 degrees);
Vec3 eulerFromQuat(Quat q);  // each angle in [0, 360)

inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
inline Quat angleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}
// A rotation whose forward (+z) looks along `forward`, with `up` kept as close as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
float angleBetween(Quat a, Quat b);  // degrees

inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

}  // namespace cl
