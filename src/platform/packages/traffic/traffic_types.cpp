/*
 * Enters the four traffic behaviours in the registry passed in, each under a string that matches
 * its class name; the code keeps no state of its own.
 */
#include "platform/packages/traffic/traffic_types.h"

#include "platform/engine/reflection.h"
#include "platform/packages/traffic/ai_car.h"
#include "platform/packages/traffic/brake_zone.h"
#include "platform/packages/traffic/traffic_light_group.h"
#include "platform/packages/traffic/traffic_signal.h"

namespace cl {

void registerTrafficTypes(TypeRegistry& registry) {
  registry.addOnce<TrafficSignal>("TrafficSignal");
  registry.addOnce<TrafficLightGroup>("TrafficLightGroup");
  registry.addOnce<BrakeZone>("BrakeZone");
  registry.addOnce<AiCar>("AiCar");
}

}  // namespace cl
