#pragma once

#include "platform/physics/collider.h"

namespace cl {

// An infinite ground through the object's position (plus `center`), facing its local up.
// Always static, even under a RigidBody.
class PlaneCollider : public Collider {
 public:
  ColliderShape shape() const override;
};

}  // namespace cl
