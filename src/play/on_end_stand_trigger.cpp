/*
 * Handles one unloading stop: the first player vehicle to enter goes to cargo_stand::begin, the
 * scene switches from the level's objects to the parking ones, and a timed call passes the same
 * vehicle to cargo_stand::end. The flag shuts the stand for later entries.
 */
#include "play/on_end_stand_trigger.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "play/cargo_stand.h"
#include "play/game_controller.h"
#include "play/play_util.h"

namespace cl {

using play::show;

void OnEndStandTrigger::reflect(TypeBuilder<OnEndStandTrigger>& t) {
  t.field("LevelsData", &OnEndStandTrigger::LevelsData)
      .field("ParkingData", &OnEndStandTrigger::ParkingData)
      .field("flag", &OnEndStandTrigger::flag)
      .field("player", &OnEndStandTrigger::player)
      .field("gamecontroller", &OnEndStandTrigger::gamecontroller)
      .method("FadeCam", &OnEndStandTrigger::FadeCam)
      .method("CarGoDeActive", &OnEndStandTrigger::CarGoDeActive);
}

void OnEndStandTrigger::onStart() {
  gamecontroller = engine().findObjectOfType<GameController>();
}

void OnEndStandTrigger::onTriggerEnter(Collider& other) {
  SceneObject& vehicle = other.object();
  if (!vehicle.compareTag("Player") || !flag) return;
  // Kept because FadeCam and CarGoDeActive take no collider and need to know which vehicle came
  // in.
  player = &vehicle;
  cargo_stand::begin(gamecontroller.get(), vehicle, true);
  // The scene is expected to hold the stacked load; without one the rest still runs.
  if (SceneObject* load = engine().findWithTag("wooden")) load->setActive(false);
  show(ParkingData, true);
  show(LevelsData, false);
  invoke("FadeCam", 8.0f);
  // Cleared at once, not after the 8 s, so a second entry during the wait cannot begin another
  // hold.
  flag = false;
}

void OnEndStandTrigger::FadeCam() {
  cargo_stand::end(gamecontroller.get(), player.get());
}

void OnEndStandTrigger::CarGoDeActive() {
  show(cargo_stand::cargoOf(player.get(), object().tag()), false);
}

}  // namespace cl
