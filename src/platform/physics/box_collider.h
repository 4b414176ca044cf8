/*
 * Gives Collider a box shape, sized before the object's scale applies.
 */
#pragma once

#include "platform/physics/collider.h"

namespace cl {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};

  ColliderShape shape() const override;
  static void reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace cl
