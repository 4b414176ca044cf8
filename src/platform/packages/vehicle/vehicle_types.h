#pragma once

namespace cl {

class Engine;
class TypeRegistry;

// Registers RaycastVehicle, VehicleController, DrivingCamera, SpeedReadout,
// MobileControlLayout, RaceButton, SteeringWheelControl, JoystickControl and TiltControl
// (and the UI types they build on, when they are not registered yet).
void registerVehicleTypes(TypeRegistry& registry);

// Registers the types once, installs physics and adds the VehicleControls subsystem.
void installVehiclePackage(Engine& engine);

}  // namespace cl
