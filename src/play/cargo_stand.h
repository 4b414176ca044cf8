#pragma once

#include <string_view>

namespace cl {

class GameController;
class SceneObject;

// The steps the loading and the unloading stand share.
namespace cargo_stand {

// Holds the vehicle and shows the cargo panel with its loading picture (child 0) or its
// unloading picture (child 1).
void begin(GameController* gc, SceneObject& vehicle, bool unloading);
// The stand's time is up: the panel goes, the vehicle moves again, the instructions show.
void end(GameController* gc, SceneObject* vehicle);

// Child of the vehicle's cargo holder (its child 0) that a stand tag names; -1 for none.
int cargoIndex(std::string_view standTag);
// That cargo object under `vehicle`; none when the tag names no cargo or it is missing.
SceneObject* cargoOf(SceneObject* vehicle, std::string_view standTag);

}  // namespace cargo_stand
}  // namespace cl
