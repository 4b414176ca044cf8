/*
 * Fails the level when the player enters the water: the entry claims the shared
 * LevelFailedScript::flag and plays the splash, and one second later the panel is shown and game
 * time stops.
 */
#include "play/water_collision.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "play/game_controller.h"
#include "play/level_failed_script.h"
#include "play/play_util.h"
#include "state/sound_manager.h"

namespace cl {

void WaterCollision::reflect(TypeBuilder<WaterCollision>& t) {
  t.field("obj", &WaterCollision::obj).method("LevelFailedFun", &WaterCollision::LevelFailedFun);
}

void WaterCollision::onStart() {
  // The flag is static and may still be false from an earlier failure, so it is raised again for
  // this level.
  LevelFailedScript::flag = true;
  obj = Ref<GameController>(engine().findObjectOfType<GameController>());
}

void WaterCollision::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player") || !LevelFailedScript::flag) return;
  // Claimed before the delay, so neither a second entry nor the countdown can fail the level
  // meanwhile.
  LevelFailedScript::flag = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->Water_SplashSOund();
  invoke("LevelFailedFun", 1.0f);
}

void WaterCollision::LevelFailedFun() {
  GameController* gc = obj.get();
  if (!gc) return;
  gc->freezeSelected();
  gc->sendFailureEvent();
  play::show(gc->FailedPannel, true);
  engine().setTimeScale(0.0f);
  gc->AllSoundOff();
}

}  // namespace cl
