/*
 * Shows the on-screen controls of one scheme and hides those of the others. Enabling a layout
 * registers it with the VehicleControls subsystem and applies the scheme current at that moment;
 * disabling it takes it off that list. The scheme itself is kept in VehicleControls, so the setter
 * and getter here only pass the type on as an int.
 */
#include "platform/packages/vehicle/mobile_control_layout.h"

#include <array>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void MobileControlLayout::reflect(TypeBuilder<MobileControlLayout>& t) {
  t.field("buttons", &MobileControlLayout::buttons)
      .field("tilt", &MobileControlLayout::tilt)
      .field("steeringWheel", &MobileControlLayout::steeringWheel)
      .field("joystick", &MobileControlLayout::joystick)
      .method("setMobileControllerType", &MobileControlLayout::setMobileControllerType)
      .method("mobileControllerType", &MobileControlLayout::mobileControllerType);
}

void MobileControlLayout::setMobileControllerType(int type) {
  vehicleControls(engine()).setMobileControllerType(type);
}

int MobileControlLayout::mobileControllerType() const {
  return static_cast<int>(vehicleControls(engine()).mobileControllerType());
}

SceneObject* MobileControlLayout::layoutFor(MobileControllerType type) const {
  switch (type) {
    case MobileControllerType::Buttons:
      return buttons.get();
    case MobileControllerType::Tilt:
      return tilt.get();
    case MobileControllerType::SteeringWheel:
      return steeringWheel.get();
    case MobileControllerType::Joystick:
      return joystick.get();
  }
  // Reached only by a value that is none of the four schemes; apply() then hides every object and
  // shows nothing.
  return nullptr;
}

void MobileControlLayout::apply(MobileControllerType type) {
  SceneObject* shown = layoutFor(type);
  const std::array<SceneObject*, 4> all = {buttons.get(), tilt.get(), steeringWheel.get(),
                                           joystick.get()};
  // Hide first, so that an object shared with the shown scheme ends up active.
  for (SceneObject* o : all)
    if (o && o != shown) o->setActive(false);
  if (shown) shown->setActive(true);
}

void MobileControlLayout::onEnable() {
  // Applying right after registering matters, because the scheme may have changed while this
  // layout was disabled.
  VehicleControls& controls = vehicleControls(engine());
  controls.addLayout(*this);
  apply(controls.mobileControllerType());
}

void MobileControlLayout::onDisable() {
  // Does nothing when the subsystem is absent.
  if (auto* controls = engine().subsystem<VehicleControls>()) controls->removeLayout(*this);
}

}  // namespace cl
