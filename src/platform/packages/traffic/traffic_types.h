#pragma once

namespace cl {

class TypeRegistry;

// Registers TrafficSignal, TrafficLightGroup, BrakeZone and AiCar (each once).
void registerTrafficTypes(TypeRegistry& registry);

}  // namespace cl
