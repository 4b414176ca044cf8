#pragma once

#include "platform/engine/scene_object.h"
#include "platform/engine/type_registry.h"

namespace cl {

class SettingsStore;

// One garage vehicle, kept in the garage's list and filled in the scene. Its price is saved
// under "_VehicleType" + ID; a price of 0 or less means owned. The store is the engine's, so
// the operations take it.
struct Vehicle {
  Ref<SceneObject> Vehicles;  // the vehicle's object; not used by the code
  int ID = 0;
  int _VehiclePrice = 1000;

  static void reflect(TypeBuilder<Vehicle>& t);

  // The saved price, with the current one as default.
  void LoadPrice(const SettingsStore& store);
  // Writes the price and flushes the store at once, so that a purchase survives a crash.
  void SavePrice(SettingsStore& store);
  int VehiclePrice(const SettingsStore& store);
  void VehiclePrice(SettingsStore& store, int value);
  static bool owned(int price) { return price <= 0; }
};

}  // namespace cl
