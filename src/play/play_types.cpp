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
#include "play/single_use_control.h"
#include "play/time_counter.h"
#include "play/water_collision.h"

#if defined(COACHLINE_PLAY_HAS_MISSION_HANDLER)
#include "play/mission_handler.h"
#endif
#if defined(COACHLINE_PLAY_HAS_PASSENGER_ENTERING)
#include "play/passenger_entering.h"
#endif
#if defined(COACHLINE_PLAY_HAS_ON_STANDTRIGGER)
#include "play/on_standtrigger.h"
#endif
#if defined(COACHLINE_PLAY_HAS_ON_END_STAND_TRIGGER)
#include "play/on_end_stand_trigger.h"
#endif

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
#if defined(COACHLINE_PLAY_HAS_MISSION_HANDLER)
  addOnce<MissionHandler>(registry, "MissionHandler");
#endif
#if defined(COACHLINE_PLAY_HAS_PASSENGER_ENTERING)
  addOnce<PassengerEntering>(registry, "PassengerEntering");
#endif
#if defined(COACHLINE_PLAY_HAS_ON_STANDTRIGGER)
  addOnce<OnStandtrigger>(registry, "OnStandtrigger");
#endif
#if defined(COACHLINE_PLAY_HAS_ON_END_STAND_TRIGGER)
  addOnce<OnEndStandTrigger>(registry, "OnEndStandTrigger");
#endif
}

}  // namespace cl
