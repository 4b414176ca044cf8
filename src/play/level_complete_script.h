#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Collider;
class GameController;

// A finish volume tagged "Finish": the player's arrival unlocks the next level (bound 15),
// shows the complete panel and stops the countdown. It works once.
class LevelCompleteScript : public Behaviour {
 public:
  Ref<GameController> gamecontroller;
  bool flag = true;

  static void reflect(TypeBuilder<LevelCompleteScript>& t);

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  void LevelCompleteSummer();
  void LevelCompleteWinter();
};

}  // namespace cl
