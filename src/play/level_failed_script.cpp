/*
 * Turns a collision with one of three named objects into a delayed failure, shown through the
 * controller looked up at start. The class-wide flag is shared with MissionHandler, so arrival and
 * failure shut each other out.
 */
#include "play/level_failed_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collision.h"
#include "play/game_controller.h"
#include "play/play_util.h"

namespace cl {

void LevelFailedScript::reflect(TypeBuilder<LevelFailedScript>& t) {
  t.field("gameController", &LevelFailedScript::gameController)
      .method("LevelFailedd", &LevelFailedScript::LevelFailedd);
}

void LevelFailedScript::onStart() {
  // Arrival and failure both close this flag, so each start has to open it again.
  flag = true;
  gameController = Ref<GameController>(engine().findObjectOfType<GameController>());
}

void LevelFailedScript::onCollision(const Collision& collision) {
  if (!collision.object || !flag) return;
  const std::string& name = collision.object->name();
  if (name != "RoadFailed" && name != "Terrain" && name != "Water") return;
  invoke("LevelFailedd", 2.0f);
  // Closed at once, not after the delay, so further contacts schedule no second failure.
  flag = false;
}

void LevelFailedScript::LevelFailedd() {
  GameController* gc = gameController.get();
  if (!gc) return;
  gc->freezeSelected();
  play::show(gc->FailedPannel, true);
  gc->AllSoundOff();
}

}  // namespace cl
