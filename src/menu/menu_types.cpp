/*
 * Adds eleven menu behaviours to the caller's type registry, pairing each C++ class with a string
 * name.
 */
#include "menu/menu_types.h"

#include "menu/animation_script.h"
#include "menu/camera_move.h"
#include "menu/daily_reward.h"
#include "menu/drag_camera.h"
#include "menu/level_selection.h"
#include "menu/main_menu_controller.h"
#include "menu/rotate_camers.h"
#include "menu/scroll_view_target_element.h"
#include "menu/social_media_sharing.h"
#include "menu/store_camera.h"
#include "menu/vehicle_selection_controller.h"
#include "platform/engine/reflection.h"

namespace cl {

// The registered name is a separate string literal, so renaming a class leaves its name in the
// registry unchanged, and a new behaviour in this list needs both its header above and a line
// here. Vehicle has no line of its own, being a plain record and not a behaviour.
void registerMenuTypes(TypeRegistry& registry) {
  registry.add<VehicleSelectionController>("VehicleSelectionController");
  registry.add<LevelSelection>("LevelSelection");
  registry.add<DailyReward>("DailyReward");
  registry.add<MainMenuController>("MainMenuController");
  registry.add<StoreCamera>("StoreCamera");
  registry.add<RotateCamers>("RotateCamers");
  registry.add<CameraMove>("CameraMove");
  registry.add<DragCamera>("DragCamera");
  registry.add<ScrollViewTargetElement>("ScrollViewTargetElement");
  registry.add<AnimationScript>("AnimationScript");
  registry.add<SocialMedia_Sharing>("SocialMedia_Sharing");
}

}  // namespace cl
