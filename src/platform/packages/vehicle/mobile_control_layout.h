#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/vehicle/vehicle_controls.h"

namespace cl {

// The root of a set of on-screen controls: one object per scheme (any may be none, and one
// object may serve several schemes). Only the current scheme's objects are active.
// Operation: "setMobileControllerType" (int), which switches every layout of the program.
class MobileControlLayout : public Behaviour {
 public:
  Ref<SceneObject> buttons;
  Ref<SceneObject> tilt;
  Ref<SceneObject> steeringWheel;
  Ref<SceneObject> joystick;

  static void reflect(TypeBuilder<MobileControlLayout>& t);

  void setMobileControllerType(int type);
  int mobileControllerType() const;
  // Shows the objects of `type` and hides the others.
  void apply(MobileControllerType type);
  SceneObject* layoutFor(MobileControllerType type) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace cl
