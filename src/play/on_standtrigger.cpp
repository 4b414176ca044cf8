/*
 * Handles a stand's trigger entry: it freezes the tagged vehicle, shows the panel, swaps the
 * pickup and end point objects and turns on the cargo, then FadeCam ends the hold after the delay.
 * cargoIndex turns the stand's tag into a number and cargoOf turns that number into an object
 * under the vehicle; OnEndStandTrigger uses the same lookup to hide it. playertruck carries the
 * vehicle from the entry to the later release.
 */
#include "play/on_standtrigger.h"

#include <array>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "play/game_controller.h"
#include "play/play_util.h"

namespace cl {

namespace {

using play::show;

void showChild(SceneObject& parent, std::size_t index, bool on) {
  if (index < parent.transform().childCount())
    parent.transform().child(index)->object().setActive(on);
}

}  // namespace

// The position in the array is the child index under the cargo holder: "drum" gives 3. Reordering
// the names therefore changes which object a stand shows.
int OnStandtrigger::cargoIndex(std::string_view standTag) {
  static constexpr std::array<std::string_view, 7> kCargo = {"wood",  "crate", "cement", "drum",
                                                             "wheel", "block", "barrel"};
  for (std::size_t i = 0; i < kCargo.size(); ++i)
    if (kCargo[i] == standTag) return static_cast<int>(i);
  return -1;
}

// Each step down the hierarchy is checked before it is taken. With the tag "cement" the index is
// 2, so the holder needs at least three children.
SceneObject* OnStandtrigger::cargoOf(SceneObject* vehicle, std::string_view standTag) {
  const int index = cargoIndex(standTag);
  if (!vehicle || index < 0 || vehicle->transform().childCount() == 0) return nullptr;
  Transform* holder = vehicle->transform().child(0);
  if (static_cast<std::size_t>(index) >= holder->childCount()) return nullptr;
  return &holder->child(static_cast<std::size_t>(index))->object();
}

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
  playertruck = &vehicle;
  GameController::freeze(&vehicle);
  if (GameController* gc = gamecontroller.get())
    if (SceneObject* panel = gc->TruckLoadPannel.get()) {
      panel->setActive(true);
      showChild(*panel, 0, true);
      showChild(*panel, 1, false);
    }
  show(PickupPointData, false);
  show(EndPointData, true);
  invoke("FadeCam", 8.0f);
  // Reads playertruck, so it has to come after the assignment above.
  CarGoActive();
  flag = false;
}

void OnStandtrigger::CarGoActive() {
  if (SceneObject* cargo = cargoOf(playertruck.get(), object().tag())) cargo->setActive(true);
}

void OnStandtrigger::FadeCam() {
  GameController* gc = gamecontroller.get();
  if (gc) show(gc->TruckLoadPannel, false);
  GameController::release(playertruck.get());
  if (gc) show(gc->InstructionPannel, true);
}

void OnStandtrigger::LevelsDataFals() {
  show(PickupPointData, false);
}

void OnStandtrigger::ParkingElements() {
  show(EndPointData, true);
}

// Finds the vehicle by tag instead of through playertruck, so it does not depend on an earlier
// entry into this stand.
void OnStandtrigger::ActivePlayer() {
  GameController::release(engine().findWithTag("Player"));
}

}  // namespace cl
