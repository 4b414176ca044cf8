/*
 * Reacts to a trigger entry in two steps: onTriggerEnter freezes the vehicle and swaps the scene
 * objects, then a delayed FadeCam hides the panel and releases the vehicle. The reference kept in
 * player links the two, so the release reaches the vehicle that was frozen. A missing controller
 * skips only the panels; freezing and releasing still happen.
 */
#include "play/on_end_stand_trigger.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "play/game_controller.h"
#include "play/on_standtrigger.h"
#include "play/play_util.h"

namespace cl {

namespace {

using play::show;

// An index past the last child is ignored, so a panel with fewer children stays as it is.
void showChild(SceneObject& parent, std::size_t index, bool on) {
  if (index < parent.transform().childCount())
    parent.transform().child(index)->object().setActive(on);
}

}  // namespace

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
  player = &vehicle;
  if (GameController* gc = gamecontroller.get())
    if (SceneObject* panel = gc->TruckLoadPannel.get()) {
      panel->setActive(true);
      showChild(*panel, 0, false);
      showChild(*panel, 1, true);
    }
  GameController::freeze(&vehicle);
  // The scene is expected to hold the stacked load; without one the rest still runs.
  if (SceneObject* load = engine().findWithTag("wooden")) load->setActive(false);
  show(ParkingData, true);
  show(LevelsData, false);
  // The call goes by the name bound in reflect, so the two strings have to stay equal.
  invoke("FadeCam", 8.0f);
  flag = false;
}

void OnEndStandTrigger::FadeCam() {
  GameController* gc = gamecontroller.get();
  if (gc) show(gc->TruckLoadPannel, false);
  GameController::release(player.get());
  if (gc) show(gc->InstructionPannel, true);
}

// Counterpart of OnStandtrigger::CarGoActive: this stand's own tag picks the cargo, so it has to
// match the loading stand's tag to hide the same object.
void OnEndStandTrigger::CarGoDeActive() {
  if (SceneObject* cargo = OnStandtrigger::cargoOf(player.get(), object().tag()))
    cargo->setActive(false);
}

}  // namespace cl
