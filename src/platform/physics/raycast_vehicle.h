#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

class PhysicsWorld;
class RigidBody;

// One wheel of a raycast vehicle. Suspension and damping rates are per kilogram of the body,
// so one tuning suits light and heavy vehicles alike.
struct RaycastWheel {
  std::string name;        // child object (below the body) found by name when `transform` is none
  TransformRef transform;  // the wheel model: gives the wheel's place, and follows the simulation
  Vec3 position{0.0f};     // wheel centre at full extension, body-local; used without a model
  float radius = 0.5f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 30.0f;  // (N/m) per kg
  float dampingCompression = 4.0f;    // (N s/m) per kg
  float dampingRelaxation = 3.0f;
  float maxSuspensionTravel = 0.25f;  // metres either way from rest
  float frictionSlip = 1.0f;          // grip, as a friction coefficient
  float rollInfluence = 0.2f;         // 0: side forces cannot roll the body; 1: fully
  // What a drive train makes of the wheel.
  bool steering = false;
  bool drive = false;
  bool handbrake = false;

  static void reflect(TypeBuilder<RaycastWheel>& t);
};

// What the last physics step left of one wheel.
struct WheelState {
  Vec3 position{0.0f};             // wheel centre, world
  Quat rotation = identityQuat();  // steering and spin, world
  bool inContact = false;
  Vec3 contactPoint{0.0f};
  Vec3 contactNormal{0.0f, 1.0f, 0.0f};
  float suspensionLength = 0.0f;
  float suspensionForce = 0.0f;  // newtons
  float grip = 1.0f;             // 1 while gripping, less while sliding
  float spin = 0.0f;             // rolled angle, radians
};

// A vehicle whose wheels are rays from its RigidBody (same object) down to the ground, simulated
// by Bullet in the PhysicsWorld's own step. Drive commands (engine force, brake, steering) hold
// until changed. While the body is kinematic (frozen) the wheels do nothing and every command
// and spin is dropped, so a released vehicle starts from rest.
//
// Directions follow the world convention: +z forward, +x right; a positive steering angle turns
// to the right.
class RaycastVehicle : public Behaviour {
 public:
  std::vector<RaycastWheel> wheels;
  float antiRoll = 10.0f;  // per axle, (N/m) per kg of travel difference between its two wheels
  bool updateWheelModels = true;

  RaycastVehicle();
  ~RaycastVehicle() override;

  static void reflect(TypeBuilder<RaycastVehicle>& t);

  // Adds a wheel (the simulation takes it at the next physics step); returns its index.
  int addWheel(const RaycastWheel& wheel);
  int wheelCount() const { return static_cast<int>(wheels.size()); }

  // Commands, for one wheel. Out-of-range indices are ignored.
  void applyEngineForce(int wheel, float newtons);  // along the wheel's forward; negative backs up
  void setBrake(int wheel, float newtons);          // at most this much braking force
  void setSteering(int wheel, float degrees);
  void setFrictionSlip(int wheel, float slip);
  float engineForce(int wheel) const;
  float brake(int wheel) const;
  float steering(int wheel) const;
  float frictionSlip(int wheel) const;
  // Drops every command and the wheels' spin.
  void resetWheels();

  const WheelState& wheelState(int wheel) const;
  bool wheelInContact(int wheel) const { return wheelState(wheel).inContact; }
  int wheelsInContact() const;
  // Along the body's forward axis while a wheel touches the ground, over the ground in the air;
  // negative while backing up. Zero while frozen.
  float currentSpeedKmh() const { return speedKmh_; }
  bool frozen() const;
  RigidBody* body() const;
  // True once the simulation runs the wheels.
  bool simulating() const;

  void onEnable() override;
  void onDisable() override;
  void onPhysicsStep() override;
  void onUpdate() override;

  // Called by the Bullet world in its step; not for game code.
  void stepInWorld(float dt);

 private:
  struct Sim;
  void build();
  void teardown();
  void writeModels();

  std::unique_ptr<Sim> sim_;
  PhysicsWorld* world_ = nullptr;
  float speedKmh_ = 0.0f;
};

}  // namespace cl
