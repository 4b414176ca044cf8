/*
 * Gives the engine's type registry the behaviours of the play folder in one call, each under a
 * text name. It is the one place here that needs all their headers together, so play_types.h gets
 * by with a forward declaration of the registry.
 */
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

// The template argument picks the class and the string is the name it is registered under. The two
// are separate: renaming a class leaves its string unchanged, and odd spellings such as
// Auto_Typing or OnStandtrigger are part of the name.
void registerPlayTypes(TypeRegistry& registry) {
  registry.add<TimeCounter>("TimeCounter");
  registry.add<GameController>("GameController");
  registry.add<Auto_Typing>("Auto_Typing");
  registry.add<DoorHandler>("DoorHandler");
  registry.add<CutSceneHandler>("CutSceneHandler");
  registry.add<LevelCompleteScript>("LevelCompleteScript");
  registry.add<LevelFailedScript>("LevelFailedScript");
  registry.add<WaterCollision>("WaterCollision");
  registry.add<CheckPointsScript>("CheckPointsScript");
  registry.add<CompleteAnalytics>("CompleteAnalytics");
  registry.add<FailAnalytics>("FailAnalytics");
  registry.add<CompleteAnimation>("CompleteAnimation");
  registry.add<SingleUseControl>("SingleUseControl");
  registry.add<OnEnableEvents>("OnEnableEvents");
  registry.add<MissionHandler>("MissionHandler");
  registry.add<PassengerEntering>("PassengerEntering");
  registry.add<OnStandtrigger>("OnStandtrigger");
  registry.add<OnEndStandTrigger>("OnEndStandTrigger");
}

}  // namespace cl
