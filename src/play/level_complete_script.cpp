/*
 * Ends a level when the player enters a finish trigger. The play mode decides which saved level
 * set is advanced, and the controller looked up at start then carries the visible end: sound off,
 * panel on, countdown stopped. The first accepted entry closes the trigger.
 */
#include "play/level_complete_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_service.h"
#include "play/game_controller.h"
#include "play/play_util.h"
#include "play/time_counter.h"
#include "state/level_rules.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"

namespace cl {

void LevelCompleteScript::reflect(TypeBuilder<LevelCompleteScript>& t) {
  t.field("gamecontroller", &LevelCompleteScript::gamecontroller)
      .field("flag", &LevelCompleteScript::flag)
      .method("LevelCompleteSummer", &LevelCompleteScript::LevelCompleteSummer)
      .method("LevelCompleteWinter", &LevelCompleteScript::LevelCompleteWinter);
}

void LevelCompleteScript::onStart() {
  gamecontroller = Ref<GameController>(engine().findObjectOfType<GameController>());
}

void LevelCompleteScript::onTriggerEnter(Collider& other) {
  // A rejected entry leaves flag set, so a later entry by the player still counts.
  if (!other.object().compareTag("Player") || !object().compareTag("Finish") || !flag) return;
  // In a mode other than these two nothing is unlocked, yet the steps below still run.
  if (PlayMode::DecisionValue == PlayMode::kWinter)
    LevelCompleteWinter();
  else if (PlayMode::DecisionValue == PlayMode::kSummer)
    LevelCompleteSummer();
  // The unlock above works on the settings store alone, so progress does not depend on a
  // controller being found.
  if (GameController* gc = gamecontroller.get()) {
    gc->AllSoundOff();
    play::show(gc->CompletePannel, true);
    if (TimeCounter* timer = gc->timerobj.get()) timer->check = false;
  }
  flag = false;
}

void LevelCompleteScript::LevelCompleteSummer() {
  level_rules::unlockAfter(settings(engine()), keys::kLevelNoSummer, keys::kUnlockLevelsSummer,
                           level_rules::kFinishLastLevel);
}

void LevelCompleteScript::LevelCompleteWinter() {
  level_rules::unlockAfter(settings(engine()), keys::kLevelNoWinter, keys::kUnlockLevelsWinter,
                           level_rules::kFinishLastLevel);
}

}  // namespace cl
