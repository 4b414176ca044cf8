#pragma once

namespace cl {

class Engine;
class TypeRegistry;

// Registers VehicleController, DrivingCamera, SpeedReadout, MobileControlLayout, RaceButton,
// SteeringWheelControl, JoystickControl and TiltControl. The UI types come first.
void registerVehicleTypes(TypeRegistry& registry);

// Installs physics and adds the VehicleControls subsystem.
void installVehiclePackage(Engine& engine);

}  // namespace cl
