#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"

namespace cl {

struct Collision;
class GameController;

// Watches its object's collisions: hitting "RoadFailed", "Terrain" or "Water" while the level
// is open fails it 2 s later. `flag` is the play scene's level-open flag.
class LevelFailedScript : public Behaviour {
 public:
  Ref<GameController> gameController;
  static inline ClassValue<bool> flag{true};

  static void reflect(TypeBuilder<LevelFailedScript>& t);

  void onStart() override;
  void onCollision(const Collision& collision) override;

  void LevelFailedd();
};

}  // namespace cl
