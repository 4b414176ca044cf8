/*
 * Puts the play behaviours into the type registry, pairing each class with a string name. The
 * strings repeat the class spellings exactly, odd ones such as OnStandtrigger included. The work
 * is a flat list with no state of its own; the registry passed in receives everything.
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

// A new behaviour needs both its header above and a line here. The compiler does not compare the
// string with the class, so a misspelt name still builds; renaming a class means changing its
// string by hand as well.
void registerPlayTypes(TypeRegistry& registry) {
  registry.addOnce<TimeCounter>("TimeCounter");
  registry.addOnce<GameController>("GameController");
  registry.addOnce<Auto_Typing>("Auto_Typing");
  registry.addOnce<DoorHandler>("DoorHandler");
  registry.addOnce<CutSceneHandler>("CutSceneHandler");
  registry.addOnce<LevelCompleteScript>("LevelCompleteScript");
  registry.addOnce<LevelFailedScript>("LevelFailedScript");
  registry.addOnce<WaterCollision>("WaterCollision");
  registry.addOnce<CheckPointsScript>("CheckPointsScript");
  registry.addOnce<CompleteAnalytics>("CompleteAnalytics");
  registry.addOnce<FailAnalytics>("FailAnalytics");
  registry.addOnce<CompleteAnimation>("CompleteAnimation");
  registry.addOnce<SingleUseControl>("SingleUseControl");
  registry.addOnce<OnEnableEvents>("OnEnableEvents");
  registry.addOnce<MissionHandler>("MissionHandler");
  registry.addOnce<PassengerEntering>("PassengerEntering");
  registry.addOnce<OnStandtrigger>("OnStandtrigger");
  registry.addOnce<OnEndStandTrigger>("OnEndStandTrigger");
}

}  // namespace cl
