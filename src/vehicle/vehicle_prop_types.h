#pragma once

namespace cl {

class TypeRegistry;

// Registers the vehicle and world-prop behaviours, the minimap pieces, the control scheme and
// the device music (each once). The UI, render and audio types must be registered first.
void registerVehiclePropTypes(TypeRegistry& registry);

}  // namespace cl
