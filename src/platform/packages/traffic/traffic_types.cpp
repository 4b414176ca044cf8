/*
 * Adds the traffic behaviours to a type registry. Each name is a string separate from the class,
 * so renaming a class does not change the name it is registered under.
 */
#include "platform/packages/traffic/traffic_types.h"

#include "platform/engine/reflection.h"
#include "platform/packages/traffic/ai_car.h"
#include "platform/packages/traffic/brake_zone.h"
#include "platform/packages/traffic/traffic_light_group.h"
#include "platform/packages/traffic/traffic_signal.h"

namespace cl {

void registerTrafficTypes(TypeRegistry& registry) {
  registry.add<TrafficSignal>("TrafficSignal");
  registry.add<TrafficLightGroup>("TrafficLightGroup");
  registry.add<BrakeZone>("BrakeZone");
  registry.add<AiCar>("AiCar");
}

}  // namespace cl
