/*
 * Installs the game with a default GameSetup on the engine that EngineTest provides. This happens
 * in the base constructor, so a derived fixture can create objects and use the store in its own.
 */
#pragma once

#include "app/installation.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/store/settings_service.h"
#include "support/engine_fixture.h"

namespace cl::test {

// A headless run installed as the application installs one: injected input, the UI and an
// in-memory settings store.
class VehicleTest : public EngineTest {
 protected:
  VehicleTest() {
    installGame(engine(), GameSetup{});
    input_ = engine().subsystem<Input>();
  }

  SettingsStore& store() { return settings(engine()); }
  Input& input() { return *input_; }

  template <class T>
  T* make(const std::string& name, SceneObject* parent = nullptr) {
    return engine().createObject(name, parent)->addComponent<T>();
  }

  Input* input_ = nullptr;
};

// Compares the distance between the points, not each axis: 0.00008 off on all three axes is about
// 0.00014 and fails.
inline ::testing::AssertionResult near3(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace cl::test
