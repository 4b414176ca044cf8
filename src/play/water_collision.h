#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Collider;
class GameController;

// A water volume: the player driving in while the level is open fails it 1 s later and stops
// game time.
class WaterCollision : public Behaviour {
 public:
  Ref<GameController> obj;

  static void reflect(TypeBuilder<WaterCollision>& t);

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  void LevelFailedFun();
};

}  // namespace cl
