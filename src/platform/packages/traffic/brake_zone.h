#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A trigger volume (put a trigger collider on its object) inside which AI cars drive no faster
// than `targetSpeed` km/h: bends, crossings, school streets.
class BrakeZone : public Behaviour {
 public:
  float targetSpeed = 50.0f;

  static void reflect(TypeBuilder<BrakeZone>& t);
};

}  // namespace cl
