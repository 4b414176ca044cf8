#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/engine/math.h"

// Conversions between the engine's maths and Bullet's, for the physics library's own sources:
// nothing above physics sees Bullet.
namespace cl {

inline btVector3 toBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 toVec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline Quat toQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace cl
