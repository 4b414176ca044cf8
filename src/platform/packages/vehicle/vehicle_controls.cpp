/*
 * Keeps the scheme in use, the tilt and two lists of plain pointers, layouts and sources. A scheme
 * change is pushed out to the layouts, while read() gathers the sources' wishes into one
 * VehicleInput. The lists own nothing, so an entry has to be removed before its object is
 * destroyed.
 */
#include "platform/packages/vehicle/vehicle_controls.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/packages/vehicle/mobile_control_layout.h"
#include "platform/packages/vehicle/vehicle_input_source.h"

namespace cl {

bool VehicleControls::setMobileControllerType(int type) {
  if (type < 0 || type > 3) {
    engine_.log().error("VehicleControls.setMobileControllerType: no scheme " +
                        std::to_string(type) +
                        " (0 buttons, 1 tilt, 2 steering wheel, 3 joystick)");
    return false;
  }
  type_ = static_cast<MobileControllerType>(type);
  // A copy: showing a layout may enable widgets, and those register while we walk.
  auto layouts = layouts_;
  // Membership is checked in the live list, so a layout that an earlier apply() removed is skipped
  // instead of being called through a stale pointer.
  for (MobileControlLayout* l : layouts)
    if (std::find(layouts_.begin(), layouts_.end(), l) != layouts_.end()) l->apply(type_);
  return true;
}

void VehicleControls::setTilt(float tilt) {
  // NaN is caught first because std::clamp would let it through; 1.7 becomes 1.
  tilt_ = std::isnan(tilt) ? 0.0f : std::clamp(tilt, -1.0f, 1.0f);
}

void VehicleControls::read(VehicleInput& input) const {
  for (VehicleInputSource* s : sources_) s->readVehicleInput(input);
}

void VehicleControls::addLayout(MobileControlLayout& layout) {
  if (std::find(layouts_.begin(), layouts_.end(), &layout) == layouts_.end())
    layouts_.push_back(&layout);
}
void VehicleControls::removeLayout(MobileControlLayout& layout) {
  std::erase(layouts_, &layout);
}
void VehicleControls::addSource(VehicleInputSource& source) {
  // A source listed twice would have its steering added twice by read().
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}
void VehicleControls::removeSource(VehicleInputSource& source) {
  std::erase(sources_, &source);
}

VehicleControls& vehicleControls(Engine& engine) {
  if (VehicleControls* c = engine.subsystem<VehicleControls>()) return *c;
  return engine.addSubsystem(std::make_unique<VehicleControls>(engine));
}

}  // namespace cl
