#pragma once

#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/reflection.h"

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

  // Child of the vehicle's cargo holder (its child 0) that a stand tag names; -1 for none.
  static int cargoIndex(std::string_view standTag);
  // That cargo object under `vehicle`; none when the tag names no cargo or it is missing.
  static SceneObject* cargoOf(SceneObject* vehicle, std::string_view standTag);
};

}  // namespace cl
