#include "play/play_types.h"

#include "platform/engine/reflection.h"
#include "play/auto_typing.h"
#include "play/check_points_script.h"
#include "play/complete_analytics.h"
#include "play/complete_animation.h"
#include "play/cut_scene_handler.h"
#include "play/door_handler.h"
#include "play/fail_analytics.h"
#include "play/game_controller.h"
#include "play/level_complete_script.h"
#include "play/level_failed_script.h"
#include "play/mission_handler.h"
#include "play/on_enable_events.h"
#include "play/on_end_stand_trigger.h"
#include "play/on_standtrigger.h"
#include "play/passenger_entering.h"
#include "play/single_use_control.h"
#include "play/time_counter.h"
#include "play/water_collision.h"

namespace cl {

namespace {
template <class T>
void addOnce(TypeRegistry& registry, const char* name) {
  if (!registry.find<T>()) registry.add<T>(name);
}
}  // namespace

void registerPlayTypes(TypeRegistry& registry) {
  addOnce<TimeCounter>(registry, "TimeCounter");
  addOnce<GameController>(registry, "GameController");
  addOnce<Auto_Typing>(registry, "Auto_Typing");
  addOnce<DoorHandler>(registry, "DoorHandler");
  addOnce<CutSceneHandler>(registry, "CutSceneHandler");
  addOnce<LevelCompleteScript>(registry, "LevelCompleteScript");
  addOnce<LevelFailedScript>(registry, "LevelFailedScript");
  addOnce<WaterCollision>(registry, "WaterCollision");
  addOnce<CheckPointsScript>(registry, "CheckPointsScript");
  addOnce<CompleteAnalytics>(registry, "CompleteAnalytics");
  addOnce<FailAnalytics>(registry, "FailAnalytics");
  addOnce<CompleteAnimation>(registry, "CompleteAnimation");
  addOnce<SingleUseControl>(registry, "SingleUseControl");
  addOnce<OnEnableEvents>(registry, "OnEnableEvents");
  addOnce<MissionHandler>(registry, "MissionHandler");
  addOnce<PassengerEntering>(registry, "PassengerEntering");
  addOnce<OnStandtrigger>(registry, "OnStandtrigger");
  addOnce<OnEndStandTrigger>(registry, "OnEndStandTrigger");
}

}  // namespace cl
