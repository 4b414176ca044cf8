#include "play/level_complete_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_service.h"
#include "play/game_controller.h"
#include "play/play_util.h"
#include "play/time_counter.h"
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
  if (!other.object().compareTag("Player") || !object().compareTag("Finish") || !flag) return;
  if (PlayMode::DecisionValue == PlayMode::kWinter)
    LevelCompleteWinter();
  else if (PlayMode::DecisionValue == PlayMode::kSummer)
    LevelCompleteSummer();
  if (GameController* gc = gamecontroller.get()) {
    gc->AllSoundOff();
    play::show(gc->CompletePannel, true);
    if (TimeCounter* timer = gc->timerobj.get()) timer->check = false;
  }
  flag = false;
}

namespace {
// The finish volume's unlock: the next level opens when this one was the highest open one,
// except at the bound.
void unlockAfter(SettingsStore& s, const IntKey& level, const IntKey& unlocked, int bound) {
  const int l = read(s, level);
  if (l != bound && l == read(s, unlocked)) write(s, unlocked, l + 1);
}
}  // namespace

void LevelCompleteScript::LevelCompleteSummer() {
  unlockAfter(settings(engine()), keys::kLevelNoSummer, keys::kUnlockLevelsSummer, 15);
}

void LevelCompleteScript::LevelCompleteWinter() {
  unlockAfter(settings(engine()), keys::kLevelNoWinter, keys::kUnlockLevelsWinter, 15);
}

}  // namespace cl
