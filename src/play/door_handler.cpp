/*
 * Plays the selected vehicle's door clips and sounds and takes a passenger through one of two
 * endings. Boarding runs EndAnimation and, 0.2 s later, SetPOs; the cut scene runs
 * EndAnimation_CutScene, which goes straight on to SendLevelMessage. Both reach panels and cameras
 * through the current GameController and pick per-vehicle entries by the saved vehicle number.
 */
#include "play/door_handler.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/store/settings_service.h"
#include "play/game_controller.h"
#include "play/play_util.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"

namespace cl {

using play::childOf;
using play::entry;
using play::show;

// EndAnimation schedules SetPOs by its registered name, so the string here and the one passed to
// invoke must stay the same.
void DoorHandler::reflect(TypeBuilder<DoorHandler>& t) {
  t.field("Doors", &DoorHandler::Doors)
      .field("LastPostion", &DoorHandler::LastPostion)
      .method("Open", &DoorHandler::Open)
      .method("Close", &DoorHandler::Close)
      .method("EndAnimation", &DoorHandler::EndAnimation)
      .method("SetPOs", &DoorHandler::SetPOs)
      .method("Open_CutScene", &DoorHandler::Open_CutScene)
      .method("Close_CutScene", &DoorHandler::Close_CutScene)
      .method("EndAnimation_CutScene", &DoorHandler::EndAnimation_CutScene)
      .method("SendLevelMessage", &DoorHandler::SendLevelMessage)
      .method("Def", &DoorHandler::Def);
}

namespace {
GameController* controller() {
  return GameController::_instance->get();
}
int vehicleNumber(Engine& engine) {
  return read(settings(engine), keys::kVehicleNumber);
}
}  // namespace

void DoorHandler::onStart() {
  // The flag is shared by the whole class, so a handler that starts clears it for the others too.
  passenger_flag = false;
}

Animator* DoorHandler::selectedDoor() const {
  // Null when the list has no door for the saved vehicle number; the callers then skip the clip
  // but still play the sound.
  return entry(Doors, vehicleNumber(engine()));
}

void DoorHandler::disableCapsule() {
  if (auto* capsule = object().getComponent<CapsuleCollider>()) capsule->setEnabled(false);
}

void DoorHandler::Open() {
  if (Animator* door = selectedDoor()) door->play("DoorOpen");
  if (SoundManager* sound = SoundManager::Instance()) sound->Door_OpenSound();
}

void DoorHandler::Close() {
  if (Animator* door = selectedDoor()) door->play("DoorClose");
  if (SoundManager* sound = SoundManager::Instance()) sound->Door_CloseSound();
}

void DoorHandler::EndAnimation() {
  GameController* gc = controller();
  SceneObject* truck = gc ? gc->selectedVehicle() : nullptr;
  // As a child of the vehicle the passenger moves along with it from here on.
  if (truck) transform().setParent(&truck->transform());
  // The capsule goes off before the vehicle's body is released, so the passenger's collider cannot
  // push against the vehicle once physics moves it again.
  disableCapsule();
  GameController::release(truck);
  passenger_flag = true;
  if (gc) show(gc->PassangerStatisfactionBar, true);
  invoke("SetPOs", 0.2f);
}

void DoorHandler::SetPOs() {
  GameController* gc = controller();
  if (!gc) return;
  const int v = vehicleNumber(engine());
  show(gc->CanvessTemp, true);
  show(entry(gc->Pick_Camera, v), false);
  show(gc->DriveCamera, true);
  show(gc->minimapCam, true);
  // The seat's position is read now rather than in EndAnimation, because the vehicle is already
  // free and may have moved in the 0.2 s between.
  if (Transform* seat = entry(LastPostion, v)) transform().setPosition(seat->position());
}

void DoorHandler::Open_CutScene() {
  if (GameController* gc = controller()) show(gc->FadeImage, true);
  if (Animator* door = selectedDoor()) door->play("DoorOpen");
  if (SoundManager* sound = SoundManager::Instance()) sound->Door_OpenSound();
}

void DoorHandler::Close_CutScene() {
  if (Animator* door = selectedDoor()) door->play("DoorClose");
  if (SoundManager* sound = SoundManager::Instance()) sound->Door_CloseSound();
}

void DoorHandler::EndAnimation_CutScene() {
  disableCapsule();
  GameController* gc = controller();
  if (gc) {
    show(gc->FadeImage, false);
    show(entry(gc->Jeep_river, vehicleNumber(engine())), true);
    show(gc->CanvessTemp, true);
  }
  // Hiding the parent makes this object inactive as well. The steps below still run because they
  // are direct calls within this method, not scheduled ones.
  if (Transform* parent = transform().parent()) parent->object().setActive(false);
  if (gc) {
    show(gc->DriveCamera, true);
    show(gc->minimapCam, true);
  }
  SendLevelMessage();
}

// Levels 1, 3, 5, 8, 10, 14 and 17 send the player to a fixed place and ask for a route guide; the
// pickup levels do not. A number outside 1 to 20 gives a null text, which the caller must test
// before use.
DoorHandler::LevelMessage DoorHandler::summerMessage(int level) {
  constexpr const char* kPickup = "Pick up passenger from given location";
  constexpr const char* kOil =
      "Vehicle need to be change engin oil.Go to oil shop and change your vehicle engin oil";
  switch (level) {
    case 1:
      return {"Go to the Destination point", true};
    case 2:
      return {"Pick passenger from given point", false};
    case 3:
      return {"Go to repair shop and repair your vehicle", true};
    case 4:
    case 6:
    case 7:
    case 9:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 18:
    case 19:
    case 20:
      return {kPickup, false};
    case 5:
      return {"Fuel is low go to fuel station and refill your vehicle", true};
    case 8:
      return {" Vehicle need to be washed.Go to car wash and clean your vehicle", true};
    case 10:
    case 17:
      return {kOil, true};
    case 14:
      return {"Vehicle need to be washed.Go to car wash and clean your vehicle", true};
    default:
      return {nullptr, false};
  }
}

void DoorHandler::SendLevelMessage() {
  GameController* gc = controller();
  if (!gc) return;
  const int mode = PlayMode::DecisionValue;
  if (mode == PlayMode::kFree) {
    gc->Display_Message("Free Mode Enjoy It..... :)");
    return;
  }
  // A Winter level has no instruction and ends here.
  if (mode != PlayMode::kSummer) return;
  const int n = read(settings(engine()), keys::kLevelNoSummer);
  LevelMessage m = summerMessage(n);
  if (!m.text) return;
  gc->Display_Message(m.text);
  // Level numbers start at 1 and children at 0, so level 3 shows child 2 of TrackPathParents.
  if (m.routeGuide)
    if (Transform* guide = childOf(gc->TrackPathParents, n - 1)) guide->object().setActive(true);
}

}  // namespace cl
