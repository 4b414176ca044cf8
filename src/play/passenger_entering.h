#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Collider;

// On the door trigger of a vehicle: a walking passenger that reaches it stops walking, faces
// the door and starts its boarding animation.
class PassengerEntering : public Behaviour {
 public:
  static void reflect(TypeBuilder<PassengerEntering>&) {}

  void onTriggerEnter(Collider& other) override;
};

}  // namespace cl
