#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Clips drawing and pointer hits of everything below this object to this object's rect (its
// screen bounding box). A scroll view's viewport carries one.
class RectMask : public Behaviour {
 public:
  static void reflect(TypeBuilder<RectMask>&) {}
};

}  // namespace cl
