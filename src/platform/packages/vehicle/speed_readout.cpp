/*
 * Finds the vehicle to report on and writes its rounded speed and its gear name into whichever of
 * the two texts are set. With no vehicle to show, the texts keep what they last said.
 */
#include "platform/packages/vehicle/speed_readout.h"

#include <cmath>

#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/driving_camera.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/ui/text.h"

namespace cl {

void SpeedReadout::reflect(TypeBuilder<SpeedReadout>& t) {
  t.field("vehicle", &SpeedReadout::vehicle)
      .field("camera", &SpeedReadout::camera)
      .field("speedText", &SpeedReadout::speedText)
      .field("gearText", &SpeedReadout::gearText);
}

VehicleController* SpeedReadout::shown() const {
  if (VehicleController* v = vehicle.get()) return v;
  if (DrivingCamera* c = camera.get()) return c->targetVehicle();
  return nullptr;
}

std::string SpeedReadout::speedLabel(float kmh) {
  // Reversing shows a positive speed, so -12.4 gives "12 km/h". NaN becomes 0, since lround has no
  // defined result for it.
  float s = std::isnan(kmh) ? 0.0f : std::abs(kmh);
  return std::to_string(static_cast<long>(std::lround(s))) + " km/h";
}

void SpeedReadout::onUpdate() {
  VehicleController* v = shown();
  if (!v) return;
  if (Text* t = speedText.get()) t->setText(speedLabel(v->speedKmh));
  if (Text* t = gearText.get()) t->setText(v->gearName());
}

}  // namespace cl
