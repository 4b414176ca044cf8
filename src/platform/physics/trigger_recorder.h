#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Counts the trigger and collision traffic of its object, so that scenes and the console can
// show it (`get /Box TriggerRecorder enteredCount`).
class TriggerRecorder : public Behaviour {
 public:
  int enteredCount = 0;
  std::string lastEntered;
  int exitedCount = 0;
  std::string lastExited;
  int collisionCount = 0;
  std::string lastCollision;

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void onCollision(const Collision& collision) override;
  void reset();

  static void reflect(TypeBuilder<TriggerRecorder>& t);
};

}  // namespace cl
