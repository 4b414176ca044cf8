/*
 * Provides the shared base for the vehicle tests: it registers component types, installs the
 * services they use, and offers shortcuts for creating components and comparing positions.
 */
#pragma once

#include "platform/audio/audio_types.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/packages/minimap/minimap_types.h"
#include "platform/render/render_setup.h"
#include "platform/store/settings_service.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"
#include "vehicle/vehicle_prop_types.h"

namespace cl::test {

// An engine with injected input, the UI, an in-memory settings store and the prop types.
class VehicleTest : public EngineTest {
 protected:
  // Runs before any derived fixture's constructor, so those can already create components and
  // write settings.
  VehicleTest() {
    TypeRegistry& types = engine().types();
    registerUiTypes(types);
    registerRenderTypes(types);
    registerAudioTypes(types);
    registerMinimapTypes(types);
    registerVehiclePropTypes(types);
    input_ = &installInput(engine(), InputBackendKind::Injected);
    installUi(engine());
    SettingsService::installInMemory(engine());
  }

  SettingsStore& store() { return settings(engine()); }
  Input& input() { return *input_; }

  // Returns the component, not its new object; callers reach that through object().
  template <class T>
  T* make(const std::string& name, SceneObject* parent = nullptr) {
    return engine().createObject(name, parent)->addComponent<T>();
  }

  Input* input_ = nullptr;
};

// Compares the distance between the points, not each axis. A distance equal to the tolerance
// passes, and a NaN coordinate fails.
inline ::testing::AssertionResult near3(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace cl::test
