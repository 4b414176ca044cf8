#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"
#include "platform/packages/vehicle/vehicle_input.h"

namespace cl {

class Engine;
class MobileControlLayout;
class VehicleInputSource;

// The on-screen control schemes, numbered as the game stores them.
enum class MobileControllerType { Buttons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };
inline constexpr std::array<std::string_view, 4> enumNames(MobileControllerType) {
  return {"Buttons", "Tilt", "SteeringWheel", "Joystick"};
}

// The on-screen controls of the whole program: which scheme is in use (it holds across scene
// changes), the layouts that show one scheme's widgets, the widgets currently on screen, and
// the device's tilt. Vehicles read the widgets through read().
class VehicleControls : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Controls; }
  explicit VehicleControls(Engine& engine) : engine_(engine) {}

  MobileControllerType mobileControllerType() const { return type_; }
  // Shows scheme `type` (0 buttons, 1 tilt, 2 steering wheel, 3 joystick) on every layout.
  // Any other number is logged and changes nothing; false then.
  bool setMobileControllerType(int type);

  // Sideways tilt of the device, -1 (left side down) .. 1 (right side down). Phones feed their
  // accelerometer here; tests and the console set it.
  float tilt() const { return tilt_; }
  void setTilt(float tilt);

  // Merges the wishes of every on-screen control now showing.
  void read(VehicleInput& input) const;

  // Layouts and widgets announce themselves while enabled.
  void addLayout(MobileControlLayout& layout);
  void removeLayout(MobileControlLayout& layout);
  void addSource(VehicleInputSource& source);
  void removeSource(VehicleInputSource& source);
  const std::vector<MobileControlLayout*>& layouts() const { return layouts_; }
  std::size_t sourceCount() const { return sources_.size(); }

 private:
  Engine& engine_;
  MobileControllerType type_ = MobileControllerType::Buttons;
  float tilt_ = 0.0f;
  std::vector<MobileControlLayout*> layouts_;
  std::vector<VehicleInputSource*> sources_;
};

// The engine's VehicleControls, added when it has none yet.
VehicleControls& vehicleControls(Engine& engine);

}  // namespace cl
