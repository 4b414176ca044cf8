#pragma once

#include "platform/physics/collider.h"

namespace cl {

// A capsule along one local axis; `height` is measured end to end, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z

  ColliderShape shape() const override;
  static void reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace cl
