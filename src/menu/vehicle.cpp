/*
 * Keeps a vehicle's price in step with the settings store. Reading goes through LoadPrice and
 * writing through SavePrice, both under the key made from ID, so two vehicles with the same ID
 * would share one price.
 */
#include "menu/vehicle.h"

#include "platform/engine/reflection.h"
#include "state/saved_keys.h"

namespace cl {

void Vehicle::reflect(TypeBuilder<Vehicle>& t) {
  t.field("Vehicles", &Vehicle::Vehicles)
      .field("ID", &Vehicle::ID)
      .field("_VehiclePrice", &Vehicle::_VehiclePrice);
}

void Vehicle::LoadPrice(const SettingsStore& store) {
  // Passing the current price as default leaves the value from the scene in force until one has
  // been saved.
  _VehiclePrice = store.getInt(keys::vehicleTypeKey(ID), _VehiclePrice);
}

void Vehicle::SavePrice(SettingsStore& store) {
  store.setInt(keys::vehicleTypeKey(ID), _VehiclePrice);
  store.flush();
}

int Vehicle::VehiclePrice(const SettingsStore& store) {
  LoadPrice(store);
  return _VehiclePrice;
}

void Vehicle::VehiclePrice(SettingsStore& store, int value) {
  _VehiclePrice = value;
  SavePrice(store);
}

}  // namespace cl
