/*
 * Adds the behaviours of vehicles, props, map and scenery to the caller's registry, each under a
 * string spelled exactly like its class, lower-case names included. The fuel and health behaviours
 * are registered separately, by registerVehicleConditionTypes.
 */
#include "vehicle/vehicle_prop_types.h"

#include "platform/engine/reflection.h"
#include "vehicle/car_actives.h"
#include "vehicle/cargo_handles.h"
#include "vehicle/carlights.h"
#include "vehicle/change_offset_side_arrows.h"
#include "vehicle/gear_box.h"
#include "vehicle/lod.h"
#include "vehicle/make_map_object.h"
#include "vehicle/mini_map.h"
#include "vehicle/mobile_controller_setting.h"
#include "vehicle/move_towards.h"
#include "vehicle/play_sound_from_file.h"
#include "vehicle/terrain_texture_changer.h"
#include "vehicle/water_mover.h"
#include "vehicle/wheel_rotation.h"

namespace cl {

void registerVehiclePropTypes(TypeRegistry& registry) {
  registry.addOnce<carlights>("carlights");
  registry.addOnce<GearBox>("GearBox");
  registry.addOnce<WheelRotation>("WheelRotation");
  registry.addOnce<MoveTowards>("MoveTowards");
  registry.addOnce<WaterMover>("WaterMover");
  registry.addOnce<ChangeOffsetSideArrows>("ChangeOffsetSideArrows");
  registry.addOnce<CargoHandles>("CargoHandles");
  registry.addOnce<CarActives>("CarActives");
  // The class is empty, but scene data still carries it, so its name stays registered along with
  // the working behaviours.
  registry.addOnce<lod>("lod");
  registry.addOnce<TerrainTextureChanger>("TerrainTextureChanger");
  registry.addOnce<MiniMap>("MiniMap");
  registry.addOnce<MakeMapObject>("MakeMapObject");
  registry.addOnce<MobileControllerSetting>("MobileControllerSetting");
  registry.addOnce<PlaySoundFromFile>("PlaySoundFromFile");
}

}  // namespace cl
