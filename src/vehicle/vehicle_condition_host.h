#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/ref.h"

namespace cl {

class Image;
class SceneObject;

// What the fuel and damage behaviours need of the scene they drive in: its panels, the chosen
// vehicle, the message strip and the level's outcome. The play scene's controller provides it,
// so that the vehicle's condition never reaches up into the play scene.
class VehicleConditionHost : public Behaviour {
 public:
  // The live host; none outside a play scene, and then fuel and damage touch no panel.
  static inline ClassValue<Ref<VehicleConditionHost>> current{};

  enum class Panel {
    FuelFill,       // the fuel station's panel
    DamgeFill,      // the repair station's panel
    Pump,           // the fuel pump prop
    Controls,       // the driving controls overlay
    GearBoxRepair,  // the repair indicator
    Failed,
    Complete,
    Loading,
  };
  virtual void showPanel(Panel panel, bool shown) = 0;

  // The vehicle chosen in the garage; none when the saved choice names no vehicle.
  virtual SceneObject* selectedVehicle() const = 0;
  virtual void releaseSelected() = 0;
  virtual void Display_Message(std::string str) = 0;
  // A passenger is aboard, and the gauge of that passenger's satisfaction (none without one).
  virtual bool passengerAboard() const = 0;
  virtual Image* passengerSatisfaction() const = 0;
  virtual void PassangerOut() = 0;
  // The failure event of the play mode (none in a Winter level).
  virtual void sendFailureEvent() = 0;
  // A station mission is won on `vehicle`: the Summer unlock rule of its missions.
  virtual void completeSummerMission(SceneObject& vehicle) = 0;
};

}  // namespace cl
