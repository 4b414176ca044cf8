#include "app/installation.h"

#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/engine/reflection.h"
#include "platform/packages/minimap/minimap_types.h"
#include "platform/packages/traffic/traffic_types.h"
#include "platform/packages/tween/tween_types.h"
#include "platform/packages/vehicle/vehicle_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_setup.h"
#include "platform/ui/ui.h"
#include "play/play_types.h"
#include "services/service_types.h"
#include "state/state_types.h"
#include "vehicle/vehicle_condition_types.h"
#include "vehicle/vehicle_prop_types.h"

namespace cl {

void registerAllTypes(TypeRegistry& types) {
  registerPhysicsTypes(types);
  registerUiTypes(types);
  registerRenderTypes(types);
  registerAnimTypes(types);
  registerAudioTypes(types);
  registerVehicleTypes(types);
  registerTrafficTypes(types);
  registerTweenTypes(types);
  registerMinimapTypes(types);
  registerStateTypes(types);
  registerVehiclePropTypes(types);
  registerVehicleConditionTypes(types);
  registerPlayTypes(types);
  registerServiceTypes(types);
}

}  // namespace cl
