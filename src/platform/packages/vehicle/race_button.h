#pragma once

#include <array>
#include <string_view>

#include "platform/packages/vehicle/vehicle_input_source.h"
#include "platform/ui/selectable.h"

namespace cl {

enum class RaceButtonRole { Gas, Brake, Left, Right, Handbrake };
inline constexpr std::array<std::string_view, 5> enumNames(RaceButtonRole) {
  return {"Gas", "Brake", "Left", "Right", "Handbrake"};
}

// An on-screen pedal or steering button, held through the UI's event system (give it a graphic
// to be pressed on). `pressing` is true while it is held; the accelerator also reads as held
// while the keyboard's or a pad's accelerator is, so that desktop driving counts as pressing it.
// Operations: "press" and "release" hold it without a finger (the console, tests).
class RaceButton : public Selectable, public VehicleInputSource {
 public:
  RaceButtonRole role = RaceButtonRole::Gas;
  bool pressing = false;

  static void reflect(TypeBuilder<RaceButton>& t);

  void press() {
    held_ = true;
    refresh();
  }
  void release() {
    held_ = false;
    refresh();
  }
  bool isHeld() const { return pressed() || held_; }

  void readVehicleInput(VehicleInput& input) override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;
  void onPhysicsStep() override { refresh(); }

 private:
  void refresh();
  bool held_ = false;
};

}  // namespace cl
