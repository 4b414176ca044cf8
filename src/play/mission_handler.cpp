/*
 * Runs a mission from the player's side: each trigger volume the vehicle enters is told apart by
 * its tag and starts one step, from pickup through an optional first drop-off to arrival or car
 * wash. Steps that need time freeze the vehicle, hide the driving canvas and hand over to a
 * routine that finishes them. The value field carries the mission's stage between steps and
 * selects both the passenger and the reward. Progress and coins go to the settings store,
 * everything visible goes through the controller.
 */
#include "play/mission_handler.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_service.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/game_controller.h"
#include "play/level_failed_script.h"
#include "play/play_util.h"
#include "state/level_rules.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"
#include "vehicle/move_towards.h"

namespace cl {

namespace {

using play::childOf;
using play::entry;
using play::show;

// The sound manager's own cues only cover some clips; the rest are played on its effects source.
void playOnce(AssetRef<AudioClip> SoundManager::*clip) {
  SoundManager* sm = SoundManager::Instance();
  if (!sm) return;
  if (AudioSource* sfx = sm->Sfx_Audio_Source.get()) sfx->playOneShot(sm->*clip);
}

}  // namespace

void MissionHandler::reflect(TypeBuilder<MissionHandler>& t) {
  t.field("flagEndPoint", &MissionHandler::flagEndPoint)
      .field("gameController", &MissionHandler::gameController)
      .field("value", &MissionHandler::value)
      .field("Particles", &MissionHandler::Particles)
      .field("Camera1", &MissionHandler::Camera1)
      .field("Camera2", &MissionHandler::Camera2)
      .method("LevelCompleteSummer", &MissionHandler::LevelCompleteSummer)
      .method("LevelCompleteWinter", &MissionHandler::LevelCompleteWinter)
      .method("Delay", &MissionHandler::Delay);
}

void MissionHandler::onStart() {
  gameController = engine().findObjectOfType<GameController>();
}

int MissionHandler::summerLevel() const {
  return read(settings(engine()), keys::kLevelNoSummer);
}

// Neighbouring indexes pick different characters, which lets callers switch passenger by
// subtracting 1.
SceneObject* MissionHandler::passenger(GameController& gc, int index) const {
  return entry(gc.Passangers, play::parity(index));
}

void MissionHandler::setPassengerBool(GameController& gc, int index, const char* name,
                                      bool on) const {
  SceneObject* p = passenger(gc, index);
  if (!p) return;
  // The animator may sit on the passenger itself or on a child; its own one wins.
  Animator* anim = p->getComponent<Animator>();
  if (!anim) anim = p->getComponentInChildren<Animator>(true);
  if (anim) anim->setBool(name, on);
}

void MissionHandler::onTriggerEnter(Collider& other) {
  // This behaviour sits on the player, so the other collider is the mission volume.
  if (!object().compareTag("Player")) return;
  GameController* gc = gameController.get();
  if (!gc) return;
  SceneObject& volume = other.object();
  // Tested in this order; a guarded tag whose guard fails matches nothing further down.
  const bool open = flagEndPoint && LevelFailedScript::flag;
  if (volume.compareTag("Pickup")) {
    pickup(*gc, volume);
  } else if (volume.compareTag("EndPoint") && open) {
    arrival(*gc);
  } else if (volume.compareTag("EndPointFirst") && open) {
    firstDropOff(*gc, volume);
  } else if (volume.compareTag("EndPointCarWash") && open) {
    carWash(*gc, volume);
  } else if (volume.compareTag("CheckPoint")) {
    checkPoint(*gc);
  }
}

void MissionHandler::pickup(GameController& gc, SceneObject& volume) {
  const int n = summerLevel();
  gc.freezeSelected();
  show(gc.DriveCamera, false);
  // With value 0 in level 4 the index is 4; after a first drop-off value is 1 and the index 3, the
  // character TruckUnLoad2 has set out.
  setPassengerBool(gc, n - value, "Walk", true);
  gc.CheckPointFunct();
  MoveTowards::move_Key = true;
  // An inactive volume cannot trigger the same pickup again.
  volume.setActive(false);
  show(gc.CanvessTemp, false);
  if (SceneObject* cam = entry(gc.Pick_Camera, gc.selectedIndex())) cam->setActive(true);
  gc.Display_Message("Go to the destination point");
  // Level numbers start at 1 and children at 0, so level 3 shows child 2.
  if (Transform* guide = childOf(gc.TrackPathParents, n - 1)) guide->object().setActive(true);
}

void MissionHandler::firstDropOff(GameController& gc, SceneObject& volume) {
  const int n = summerLevel();
  // From here on n - value means the second passenger, which is why the Exit call below passes
  // plain n for the one now leaving.
  value = 1;
  // Refilled so that the next passenger does not inherit the first one's loss.
  if (Image* bar = gc.Passanger_FillBar.get()) bar->setFillAmount(1.0f);
  show(gc.PassangerStatisfactionBar, false);
  gc.Display_Message("Pick another passenger from given point");
  gc.freezeSelected();
  setPassengerBool(gc, n, "Exit", true);
  show(gc.CanvessTemp, false);
  volume.setActive(false);
  startRoutine(TruckUnLoad2());
}

Routine MissionHandler::TruckUnLoad2() {
  co_await waitSeconds(5.0f);
  // Looked up again after the wait, since the controller may be gone by then.
  GameController* gc = gameController.get();
  if (!gc) co_return;
  const int n = summerLevel();
  // Detached before the vehicle is released, so that it is not carried along as a child.
  if (SceneObject* first = passenger(*gc, n)) first->transform().setParent(nullptr, true);
  gc->releaseSelected();
  if (SceneObject* second = passenger(*gc, n - 1)) {
    second->setActive(true);
    // Child 2 of the level holds the second passenger's pose; without it the character still
    // appears, just where it already stood.
    if (Transform* pose = childOf(childOf(gc->LevelsMode, n - 1), 2)) {
      second->transform().setRotation(pose->rotation());
      second->transform().setPosition(pose->position());
    }
  }
  show(gc->CanvessTemp, true);
}

void MissionHandler::arrival(GameController& gc) {
  // Both flags close before anything else: a later collision can no longer fail the level, and no
  // end point is accepted twice.
  LevelFailedScript::flag = false;
  flagEndPoint = false;
  gc.freezeSelected();
  setPassengerBool(gc, summerLevel() - value, "Exit", true);
  show(gc.CanvessTemp, false);
  // Runs by its reflected name, so the string must match the one registered in reflect.
  invoke("Delay", 0.5f);
  // Progress is unlocked at once, while the reward and the panel wait for TruckUnLoad. Free mode
  // unlocks nothing.
  const int mode = PlayMode::DecisionValue;
  if (mode == PlayMode::kWinter)
    LevelCompleteWinter();
  else if (mode == PlayMode::kSummer)
    LevelCompleteSummer();
  show(Particles, true);
  if (SoundManager* sm = SoundManager::Instance()) sm->StartclappingSound();
  startRoutine(TruckUnLoad());
}

void MissionHandler::Delay() {
  show(Camera1, false);
  show(Camera2, true);
}

Routine MissionHandler::TruckUnLoad() {
  co_await waitSeconds(4.0f);
  GameController* gc = gameController.get();
  if (!gc) co_return;
  // Paid before the panel opens, so the panel shows the new total from the start.
  payReward(*gc);
  show(gc->CompletePannel, true);
  engine().setTimeScale(0.0f);
  playOnce(&SoundManager::WinLevel);
}

void MissionHandler::carWash(GameController& gc, SceneObject& volume) {
  // The vehicle is moved to the level's own transform first and frozen there, which holds it in
  // place for the wash.
  if (SceneObject* vehicle = gc.selectedVehicle()) {
    if (Transform* level = childOf(gc.LevelsMode, summerLevel() - 1))
      vehicle->transform().setPosition(level->position());
    GameController::freeze(vehicle);
  }
  if (Animator* idle = gc.CarWashAni2.get()) idle->object().setActive(false);
  if (Animator* wash = gc.CarWashAni.get()) {
    wash->object().setActive(true);
    // Activating the object does not switch on a disabled component, so the animator is enabled
    // separately.
    wash->setEnabled(true);
  }
  show(gc.CanvessTemp, false);
  volume.setActive(false);
  startRoutine(AfterCarWash());
}

// Ends the level after the 10 s wash. It advances the Summer set directly, without looking at the
// play mode.
Routine MissionHandler::AfterCarWash() {
  co_await waitSeconds(10.0f);
  GameController* gc = gameController.get();
  if (!gc) co_return;
  LevelCompleteSummer();
  payReward(*gc);
  show(gc->CompletePannel, true);
  engine().setTimeScale(0.0f);
}

void MissionHandler::checkPoint(GameController& gc) {
  gc.CheckPointFunct();
  playOnce(&SoundManager::CheckPoint);
}

// Each call adds to the saved coins, so it must run once per level end. The total on the
// controller is overwritten, not summed: with 500 coins saved and a reward of 200, the text shows
// 200 and the store receives 700.
void MissionHandler::payReward(GameController& gc) {
  SettingsStore& store = settings(engine());
  gc.totalreward = level_rules::levelReward(value, summerLevel());
  if (Text* text = gc.TotalRewardText.get()) text->setText(std::to_string(gc.totalreward));
  write(store, keys::kGameCoins, read(store, keys::kGameCoins) + gc.totalreward);
}

// Missions pass their own last-level bound for each set, separate from the one LevelCompleteScript
// uses for both.
void MissionHandler::LevelCompleteSummer() {
  level_rules::unlockAfter(settings(engine()), keys::kLevelNoSummer, keys::kUnlockLevelsSummer,
                           level_rules::kSummerLastLevel);
}

void MissionHandler::LevelCompleteWinter() {
  level_rules::unlockAfter(settings(engine()), keys::kLevelNoWinter, keys::kUnlockLevelsWinter,
                           level_rules::kWinterMissionLastLevel);
}

}  // namespace cl
