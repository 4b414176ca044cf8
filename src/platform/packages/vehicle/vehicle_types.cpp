/*
 * Puts the package's component types into a TypeRegistry and sets up the engine subsystems they
 * work with. One function touches only the registry, the other only the engine.
 */
#include "platform/packages/vehicle/vehicle_types.h"

#include "platform/engine/engine.h"
#include "platform/packages/vehicle/driving_camera.h"
#include "platform/packages/vehicle/joystick_control.h"
#include "platform/packages/vehicle/mobile_control_layout.h"
#include "platform/packages/vehicle/race_button.h"
#include "platform/packages/vehicle/speed_readout.h"
#include "platform/packages/vehicle/steering_wheel_control.h"
#include "platform/packages/vehicle/tilt_control.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/packages/vehicle/vehicle_controls.h"
#include "platform/physics/physics_types.h"
#include "platform/ui/selectable.h"

namespace cl {

void registerVehicleTypes(TypeRegistry& registry) {
  registry.add<VehicleController>("VehicleController");
  registry.add<DrivingCamera>("DrivingCamera");
  registry.add<SpeedReadout>("SpeedReadout");
  registry.add<MobileControlLayout>("MobileControlLayout");
  // Selectable is named as the base, so the UI types have to be registered before this runs.
  registry.add<RaceButton, Selectable>("RaceButton");
  registry.add<SteeringWheelControl>("SteeringWheelControl");
  registry.add<JoystickControl>("JoystickControl");
  registry.add<TiltControl>("TiltControl");
}

void installVehiclePackage(Engine& engine) {
  installPhysics(engine);
  // Called for its side effect: an engine that already has the subsystem keeps it, so a repeat
  // adds no second one.
  vehicleControls(engine);
}

}  // namespace cl
