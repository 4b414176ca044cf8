/*
 * Handles one loading stop: the first player vehicle to enter goes to cargo_stand::begin, the
 * pickup objects give way to the end-point ones, the cargo is shown, and a timed call ends the
 * hold. The remaining methods do single steps of this by name and are not called from here.
 */
#include "play/on_standtrigger.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "play/cargo_stand.h"
#include "play/game_controller.h"
#include "play/play_util.h"

namespace cl {

using play::show;

void OnStandtrigger::reflect(TypeBuilder<OnStandtrigger>& t) {
  t.field("PickupPointData", &OnStandtrigger::PickupPointData)
      .field("EndPointData", &OnStandtrigger::EndPointData)
      .field("playertruck", &OnStandtrigger::playertruck)
      .field("gamecontroller", &OnStandtrigger::gamecontroller)
      .field("flag", &OnStandtrigger::flag)
      .method("CarGoActive", &OnStandtrigger::CarGoActive)
      .method("FadeCam", &OnStandtrigger::FadeCam)
      .method("LevelsDataFals", &OnStandtrigger::LevelsDataFals)
      .method("ParkingElements", &OnStandtrigger::ParkingElements)
      .method("ActivePlayer", &OnStandtrigger::ActivePlayer);
}

void OnStandtrigger::onStart() {
  gamecontroller = engine().findObjectOfType<GameController>();
}

void OnStandtrigger::onTriggerEnter(Collider& other) {
  SceneObject& vehicle = other.object();
  if (!vehicle.compareTag("Player") || !flag) return;
  // Has to be set before CarGoActive below, which looks for the cargo on this vehicle, and for
  // FadeCam 8 s later.
  playertruck = &vehicle;
  cargo_stand::begin(gamecontroller.get(), vehicle, false);
  show(PickupPointData, false);
  show(EndPointData, true);
  invoke("FadeCam", 8.0f);
  CarGoActive();
  flag = false;
}

void OnStandtrigger::CarGoActive() {
  show(cargo_stand::cargoOf(playertruck.get(), object().tag()), true);
}

void OnStandtrigger::FadeCam() {
  cargo_stand::end(gamecontroller.get(), playertruck.get());
}

void OnStandtrigger::LevelsDataFals() {
  show(PickupPointData, false);
}

void OnStandtrigger::ParkingElements() {
  show(EndPointData, true);
}

// Looks the vehicle up by tag instead of using playertruck, so it does not depend on a vehicle
// having entered the stand.
void OnStandtrigger::ActivePlayer() {
  GameController::release(engine().findWithTag("Player"));
}

}  // namespace cl
