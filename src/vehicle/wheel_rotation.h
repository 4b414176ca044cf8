#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A wheel spinning about its own x axis by a fixed angle per frame: `speed` × 500 degrees, where
// `speed` is the frame time of the frame it started in (0 when that frame was paused).
class WheelRotation : public Behaviour {
 public:
  float speed = 0.0f;

  static void reflect(TypeBuilder<WheelRotation>& t);

  // One frame's turn.
  void wheelrotate();

  void onStart() override;
  void onUpdate() override;
};

}  // namespace cl
