/*
 * Binds each vehicle condition behaviour to the string key under which the type registry knows it.
 */
#include "vehicle/vehicle_condition_types.h"

#include "platform/engine/reflection.h"
#include "vehicle/fuel_system.h"
#include "vehicle/health_bar_vehicles.h"

namespace cl {

void registerVehicleConditionTypes(TypeRegistry& registry) {
  registry.add<FuelSystem>("FuelSystem");
  registry.add<HealthBarVehicles>("HealthBarVehicles");
}

}  // namespace cl
