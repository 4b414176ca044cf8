#include "platform/packages/traffic/traffic_types.h"

#include "platform/engine/reflection.h"
#include "platform/packages/traffic/ai_car.h"
#include "platform/packages/traffic/brake_zone.h"
#include "platform/packages/traffic/traffic_light_group.h"
#include "platform/packages/traffic/traffic_signal.h"

namespace cl {

void registerTrafficTypes(TypeRegistry& registry) {
  if (!registry.find<TrafficSignal>()) registry.add<TrafficSignal>("TrafficSignal");
  if (!registry.find<TrafficLightGroup>()) registry.add<TrafficLightGroup>("TrafficLightGroup");
  if (!registry.find<BrakeZone>()) registry.add<BrakeZone>("BrakeZone");
  if (!registry.find<AiCar>()) registry.add<AiCar>("AiCar");
}

}  // namespace cl
