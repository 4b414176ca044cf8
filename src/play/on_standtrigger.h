#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Collider;
class GameController;
class SceneObject;

// The cargo loading stand: the first time the vehicle drives in, it is held for 8 s while the
// loading picture shows, the cargo named by the stand's tag appears on it and the way on opens.
class OnStandtrigger : public Behaviour {
 public:
  Ref<SceneObject> PickupPointData;
  Ref<SceneObject> EndPointData;
  Ref<SceneObject> playertruck;  // set by code
  Ref<GameController> gamecontroller;
  bool flag = true;  // works once

  static void reflect(TypeBuilder<OnStandtrigger>& t);

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  void CarGoActive();
  void FadeCam();
  void LevelsDataFals();
  void ParkingElements();
  void ActivePlayer();
};

}  // namespace cl
