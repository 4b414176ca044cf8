#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Collider;
class GameController;
class SceneObject;

// The cargo unloading stand: the first time the vehicle drives in, it is held for 8 s while the
// unloading picture shows, the stacked load on the stand goes and the parking place opens.
class OnEndStandTrigger : public Behaviour {
 public:
  Ref<SceneObject> LevelsData;
  Ref<SceneObject> ParkingData;
  bool flag = true;         // works once
  Ref<SceneObject> player;  // set by code
  Ref<GameController> gamecontroller;

  static void reflect(TypeBuilder<OnEndStandTrigger>& t);

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  void FadeCam();
  void CarGoDeActive();
};

}  // namespace cl
