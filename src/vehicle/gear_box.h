#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// A gear spinning about its own z axis by a fixed angle per frame: `speed` × 500 degrees, where
// `speed` is the frame time of the frame it started in.
class GearBox : public Behaviour {
 public:
  float speed = 0.0f;

  static void reflect(TypeBuilder<GearBox>& t);

  // Bound by animation events; it only looks at the game time scale and changes nothing.
  void wheelrotate();

  void onStart() override;
  void onUpdate() override;
};

}  // namespace cl
