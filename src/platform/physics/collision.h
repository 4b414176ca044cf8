#pragma once

#include "platform/engine/math.h"

namespace cl {

class Collider;
class RigidBody;
class SceneObject;

// The start of a contact, as seen by one of the two sides: `collider` and `object` are the
// other side's (the collider's own object, so its name and tag are the ones set on it).
struct Collision {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  RigidBody* rigidBody = nullptr;  // the other side's body; none when it is static
  Vec3 point{0.0f};
  Vec3 normal{0.0f};            // points from the other side towards this one
  Vec3 relativeVelocity{0.0f};  // the other side's velocity minus this one's, before impact
};

}  // namespace cl
