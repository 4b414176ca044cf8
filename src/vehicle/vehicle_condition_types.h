#pragma once

namespace cl {

class TypeRegistry;

// Registers FuelSystem and HealthBarVehicles (each once).
void registerVehicleConditionTypes(TypeRegistry& registry);

}  // namespace cl
