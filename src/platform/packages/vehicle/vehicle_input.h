#pragma once

namespace cl {

// What a driver asks of a vehicle in one moment.
struct VehicleInput {
  float throttle = 0.0f;  // 0..1
  float brake = 0.0f;     // 0..1
  float steer = 0.0f;     // -1 full left .. 1 full right
  bool handbrake = false;

  // Several sources drive at once: pedals and the hand brake take the strongest, steering adds up.
  void merge(const VehicleInput& other);
  // Into the ranges above; anything not a number reads as 0.
  VehicleInput clamped() const;
};

}  // namespace cl
