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

namespace {
template <class T>
void addOnce(TypeRegistry& registry, const char* name) {
  if (!registry.find<T>()) registry.add<T>(name);
}
}  // namespace

void registerVehiclePropTypes(TypeRegistry& registry) {
  addOnce<carlights>(registry, "carlights");
  addOnce<GearBox>(registry, "GearBox");
  addOnce<WheelRotation>(registry, "WheelRotation");
  addOnce<MoveTowards>(registry, "MoveTowards");
  addOnce<WaterMover>(registry, "WaterMover");
  addOnce<ChangeOffsetSideArrows>(registry, "ChangeOffsetSideArrows");
  addOnce<CargoHandles>(registry, "CargoHandles");
  addOnce<CarActives>(registry, "CarActives");
  addOnce<lod>(registry, "lod");
  addOnce<TerrainTextureChanger>(registry, "TerrainTextureChanger");
  addOnce<MiniMap>(registry, "MiniMap");
  addOnce<MakeMapObject>(registry, "MakeMapObject");
  addOnce<MobileControllerSetting>(registry, "MobileControllerSetting");
  addOnce<PlaySoundFromFile>(registry, "PlaySoundFromFile");
}

}  // namespace cl
