#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/vehicle/touch_capture.h"
#include "platform/packages/vehicle/vehicle_input_source.h"

namespace cl {

// An on-screen joystick (on an object with a RectTransform): a finger that presses on it drags
// the `handle` up to `radius` from the centre. Sideways steers, up is the throttle, down the
// brake; let go, it springs back.
// Operations: "setX", "setY" (floats, -1..1, held without a finger), "release".
class JoystickControl : public Behaviour, public VehicleInputSource {
 public:
  float radius = 0.0f;  // canvas units; 0: half the rect's smaller side
  float deadZone = 0.1f;
  TransformRef handle;

  static void reflect(TypeBuilder<JoystickControl>& t);

  Vec2 value() const { return value_; }
  void setValue(Vec2 v);
  void setX(float x) { setValue({x, value_.y}); }
  void setY(float y) { setValue({value_.x, y}); }
  void release();

  void readVehicleInput(VehicleInput& input) override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  float radiusUnits() const;
  TouchCapture touch_;
  Vec2 value_{0.0f};
  bool injected_ = false;
};

}  // namespace cl
