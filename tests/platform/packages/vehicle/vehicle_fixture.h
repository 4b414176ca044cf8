#pragma once

#include <string>

#include "platform/input/input.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/raycast_vehicle.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

namespace cl::test {

// An engine with physics, the vehicle package, injected input and the UI, a ground plane and
// frames of exactly one physics step.
class VehicleTest : public EngineTest {
 protected:
  VehicleTest();

  // A 10 m bus on four wheels (WheelFL, WheelFR, WheelRL, WheelRR) standing at `position`.
  VehicleController& bus(const std::string& name = "Bus", Vec3 position = Vec3(0.0f),
                         float mass = 8000.0f);
  // Lets the suspension settle with nobody driving.
  void settle(double seconds = 1.0) { advance(seconds); }
  // Drives with `input` until `seconds` have passed or `until` holds.
  template <class Pred>
  double driveUntil(VehicleController& v, const VehicleInput& input, double seconds, Pred until) {
    v.setInput(input);
    double t = 0.0;
    while (t < seconds && !until()) {
      step();
      t += dt;
    }
    return t;
  }
  void drive(VehicleController& v, const VehicleInput& input, double seconds) {
    driveUntil(v, input, seconds, [] { return false; });
  }
  static VehicleInput throttle(float t, float steer = 0.0f) { return {t, 0.0f, steer, false}; }
  static VehicleInput braking(float b) { return {0.0f, b, 0.0f, false}; }
  // Heading in degrees, clockwise from +z seen from above (positive: turned right).
  static float heading(const VehicleController& v);

  Input* input = nullptr;
};

}  // namespace cl::test
