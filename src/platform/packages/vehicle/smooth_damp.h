#pragma once

#include "platform/engine/math.h"

namespace cl {

// Critically damped spring towards `target`: reaches it in about `smoothTime` seconds without
// overshooting. `velocity` carries the spring's state from call to call.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

}  // namespace cl
