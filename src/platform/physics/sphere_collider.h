/*
 * Declares a collider whose shape is a sphere described by one radius.
 */
#pragma once

#include "platform/physics/collider.h"

namespace cl {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape shape() const override;
  static void reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace cl
