#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/vehicle/vehicle_input.h"
#include "platform/physics/raycast_vehicle.h"

namespace cl {

class DeviceVehicleInput;
class RigidBody;
class VehicleInputSource;

// Drives a RaycastVehicle (added when the object has none) on the same object as its RigidBody:
// an engine with a torque curve, automatic gears and reverse, brakes, a hand brake, steering
// that narrows with speed, air drag and rolling resistance. A limiter holds it at its top speed
// (its reverse speed backing up) downhill too.
//
// Input comes from the keyboard and game controllers, the on-screen controls (VehicleControls)
// and added sources, merged; or, once injected (setInput and the set* operations), from the
// injected values alone until releaseInput. Braking at a standstill engages reverse, where the
// brake drives backwards and the throttle brakes; the throttle at a standstill goes forward again.
//
// Wheels: the RaycastVehicle's list when it has one; otherwise the children named in
// `wheelNames`, shaped like `wheelTemplate`: those ahead of the object's origin steer, the
// others drive and take the hand brake.
class VehicleController : public Behaviour {
 public:
  // Engine and gears.
  float maxTorque = 1000.0f;  // Nm at the peak of the torque curve
  float topSpeedKmh = 90.0f;
  float maxReverseSpeedKmh = 20.0f;
  float idleRpm = 700.0f;
  float maxRpm = 2600.0f;
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.1f, 0.85f};
  float reverseRatio = 3.2f;
  float finalDrive = 0.0f;  // 0: top speed in top gear comes at 90 % of maxRpm
  float efficiency = 0.85f;
  float shiftUpRpm = 2200.0f;
  float shiftDownRpm = 1100.0f;
  float shiftTime = 0.3f;      // seconds without drive while changing gear
  float engineBraking = 0.1f;  // share of maxTorque that holds back off the throttle
  // Brakes, as decelerations of the whole vehicle.
  float brakeDeceleration = 7.0f;
  float handbrakeDeceleration = 4.0f;
  float handbrakeGrip = 0.4f;  // grip of the hand-braked wheels, times their own
  // Steering.
  float maxSteerAngle = 35.0f;       // degrees, at a standstill
  float highSpeedSteerAngle = 7.0f;  // degrees, at top speed
  float steerSpeed = 90.0f;          // degrees per second the wheels turn
  float pedalSpeed = 4.0f;           // pedal travel per second (keys feel like pedals)
  // Body.
  bool setCenterOfMass = true;  // moves the RigidBody's centre of mass to `centerOfMass`
  Vec3 centerOfMass{0.0f, -0.3f, 0.0f};
  float dragCoefficient = 3.0f;      // air: N per (m/s)^2
  float rollingResistance = 0.012f;  // share of the weight
  // Wheels found by name.
  std::vector<std::string> wheelNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  RaycastWheel wheelTemplate;

  bool canControl = true;  // false: no input reaches the vehicle
  bool useDeviceInput = true;
  bool useOnScreenControls = true;

  // Read-outs, refreshed every physics step.
  float speedKmh = 0.0f;  // forward speed; negative while backing up
  int gear = 1;           // -1 reverse, 1.. forward gears
  float engineRpm = 0.0f;
  float throttleInput = 0.0f;  // the pedals and steering as applied (after smoothing)
  float brakeInput = 0.0f;
  float steerInput = 0.0f;
  bool handbrakeInput = false;
  float steerAngle = 0.0f;  // degrees of the steered wheels

  VehicleController();
  ~VehicleController() override;

  static void reflect(TypeBuilder<VehicleController>& t);

  // Injected input: overrides every source until releaseInput().
  void setInput(const VehicleInput& input);
  void setThrottle(float v);
  void setBrake(float v);
  void setSteer(float v);
  void setHandbrake(bool on);
  void releaseInput();
  bool inputInjected() const { return injected_; }
  // Sources merged with the device and on-screen ones; they must outlive their registration.
  void addInputSource(VehicleInputSource* source);
  void removeInputSource(VehicleInputSource* source);
  // What the driver asks for right now, before smoothing.
  VehicleInput currentInput();

  std::string gearName() const;  // "R", "N" or the gear number
  bool isReversing() const { return gear < 0; }
  float speed() const { return speedKmh; }
  // Frozen: the RigidBody is kinematic.
  bool frozen() const;
  RaycastVehicle* vehicle() const;
  RigidBody* body() const;
  // Final drive in use (derived from the top speed unless set).
  float effectiveFinalDrive() const;
  // Share of maxTorque at an engine speed (rpm).
  float torqueCurve(float rpm) const;

  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;

 private:
  void setUpWheels();
  void resetDrive();
  float driveWheelRadius() const;

  Ref<RaycastVehicle> vehicle_;
  Ref<RigidBody> body_;
  std::unique_ptr<DeviceVehicleInput> device_;
  std::vector<VehicleInputSource*> sources_;
  VehicleInput injectedInput_;
  bool injected_ = false;
  float shiftTimer_ = 0.0f;
  float reverseTimer_ = 0.0f;
  bool reportedNoBody_ = false;
};

}  // namespace cl
