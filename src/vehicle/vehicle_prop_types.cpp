/*
 * Pairs each C++ behaviour class with the string key that stands for it in the type registry. The
 * keys repeat the class names letter for letter, including the lower-case carlights and lod.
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

// The compiler does not compare a key with its class: renaming a class leaves the old string in
// place, and a behaviour without a line here gets no entry from this function.
void registerVehiclePropTypes(TypeRegistry& registry) {
  registry.add<carlights>("carlights");
  registry.add<GearBox>("GearBox");
  registry.add<WheelRotation>("WheelRotation");
  registry.add<MoveTowards>("MoveTowards");
  registry.add<WaterMover>("WaterMover");
  registry.add<ChangeOffsetSideArrows>("ChangeOffsetSideArrows");
  registry.add<CargoHandles>("CargoHandles");
  registry.add<CarActives>("CarActives");
  registry.add<lod>("lod");
  registry.add<TerrainTextureChanger>("TerrainTextureChanger");
  registry.add<MiniMap>("MiniMap");
  registry.add<MakeMapObject>("MakeMapObject");
  registry.add<MobileControllerSetting>("MobileControllerSetting");
  registry.add<PlaySoundFromFile>("PlaySoundFromFile");
}

}  // namespace cl
