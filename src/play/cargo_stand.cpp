/*
 * Gives the loading and unloading stands their shared start and end, and finds a vehicle's cargo
 * object from a stand's tag. begin and end are a pair: begin makes the vehicle's body kinematic,
 * and it stays so until end releases it.
 */
#include "play/cargo_stand.h"

#include <array>

#include "platform/engine/scene_object.h"
#include "play/game_controller.h"
#include "play/play_util.h"

namespace cl::cargo_stand {

void begin(GameController* gc, SceneObject& vehicle, bool unloading) {
  if (SceneObject* panel = gc ? gc->TruckLoadPannel.get() : nullptr) {
    panel->setActive(true);
    play::show(play::childOf(&panel->transform(), 0), !unloading);
    play::show(play::childOf(&panel->transform(), 1), unloading);
  }
  GameController::freeze(&vehicle);
}

void end(GameController* gc, SceneObject* vehicle) {
  if (gc) play::show(gc->TruckLoadPannel, false);
  GameController::release(vehicle);
  if (gc) play::show(gc->InstructionPannel, true);
}

int cargoIndex(std::string_view standTag) {
  // The order is the child order under the vehicle's cargo holder: "cement" is child 2. Adding or
  // moving a name means changing the vehicles' children to match.
  static constexpr std::array<std::string_view, 7> kCargo = {"wood",  "crate", "cement", "drum",
                                                             "wheel", "block", "barrel"};
  for (std::size_t i = 0; i < kCargo.size(); ++i)
    if (kCargo[i] == standTag) return static_cast<int>(i);
  return -1;
}

SceneObject* cargoOf(SceneObject* vehicle, std::string_view standTag) {
  if (!vehicle) return nullptr;
  // An unknown tag arrives here as index -1 and ends, like a missing holder or child, as null.
  Transform* cargo = play::childOf(play::childOf(&vehicle->transform(), 0), cargoIndex(standTag));
  return cargo ? &cargo->object() : nullptr;
}

}  // namespace cl::cargo_stand
