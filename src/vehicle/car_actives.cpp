/*
 * Reads the saved vehicle number once at start and activates the child at that index, or logs an
 * error.
 */
#include "vehicle/car_actives.h"

#include "platform/engine/engine.h"
#include "platform/store/settings_service.h"
#include "state/saved_keys.h"

namespace cl {

void CarActives::onStart() {
  int index = read(settings(engine()), keys::kVehicleNumber);
  // A negative index is caught before the cast, which would turn it into a huge unsigned number.
  Transform* child = index >= 0 ? transform().child(static_cast<std::size_t>(index)) : nullptr;
  if (!child) {
    log().error("CarActives " + object().path() + ": no child " + std::to_string(index) +
                " for the selected vehicle");
    return;
  }
  child->object().setActive(true);
}

}  // namespace cl
