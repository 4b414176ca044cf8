#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Replays the complete panel's pop-up on the animator of its object.
class CompleteAnimation : public Behaviour {
 public:
  static void reflect(TypeBuilder<CompleteAnimation>& t);
  void Play_Animation();
};

}  // namespace cl
