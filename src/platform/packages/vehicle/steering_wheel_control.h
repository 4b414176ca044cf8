#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/vehicle/touch_capture.h"
#include "platform/packages/vehicle/vehicle_input_source.h"

namespace cl {

// An on-screen steering wheel (on an object with a RectTransform): a finger that presses on it
// turns it by going round its centre; let go, it turns back. Turning it clockwise by `maxAngle`
// steers fully right. The `wheel` picture (none: this object) shows the angle.
// Operations: "setAngle" (float, holds that angle without a finger), "release".
class SteeringWheelControl : public Behaviour, public VehicleInputSource {
 public:
  float maxAngle = 270.0f;     // degrees of wheel turn for a full lock
  float returnSpeed = 540.0f;  // degrees per second back to the centre when let go
  TransformRef wheel;

  static void reflect(TypeBuilder<SteeringWheelControl>& t);

  float angle() const { return angle_; }  // clockwise, degrees
  float steer() const;
  void setAngle(float degrees);
  void release();

  void readVehicleInput(VehicleInput& input) override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  TouchCapture touch_;
  float angle_ = 0.0f;
  float lastPointerAngle_ = 0.0f;
  bool grabbing_ = false;
  bool injected_ = false;
};

}  // namespace cl
