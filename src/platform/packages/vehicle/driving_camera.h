#pragma once

#include <array>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"

namespace cl {

class VehicleController;

enum class DrivingCameraView { Chase, Close };
inline constexpr std::array<std::string_view, 2> enumNames(DrivingCameraView) {
  return {"Chase", "Close"};
}

// Moves its object (the camera) after the followed vehicle, late in the frame: behind and above
// it, looking a little ahead of it, along a critically damped spring so that it never jerks.
// Operations: "switchView", "setView" (int), "snap".
class DrivingCamera : public Behaviour {
 public:
  Ref<VehicleController> target;
  DrivingCameraView view = DrivingCameraView::Chase;
  float chaseDistance = 11.0f;
  float chaseHeight = 4.5f;
  float closeDistance = 6.5f;
  float closeHeight = 2.8f;
  float lookHeight = 1.6f;       // above the vehicle's origin
  float lookAhead = 4.0f;        // metres ahead of the vehicle
  float speedLookAhead = 0.25f;  // more metres ahead per m/s of speed
  float smoothTime = 0.3f;

  static void reflect(TypeBuilder<DrivingCamera>& t);

  // The game sets the followed vehicle when it picks one; the camera jumps to it.
  void setTarget(VehicleController* vehicle);
  VehicleController* targetVehicle() const { return target.get(); }
  void switchView();
  void setView(int view);
  // Puts the camera where it wants to be, with no spring travel.
  void snap();

  // Where the camera wants to be and what it looks at, for the current target and view.
  bool desired(Vec3& position, Vec3& lookPoint) const;

  void onEnable() override;
  void onLateUpdate() override;

 private:
  Vec3 velocity_{0.0f};
  Vec3 lookVelocity_{0.0f};
  Vec3 look_{0.0f};
  bool placed_ = false;
};

}  // namespace cl
