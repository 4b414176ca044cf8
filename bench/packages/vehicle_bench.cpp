/*
 * Times whole headless frames of five vehicles driving on a plane. Traffic builds the world and
 * runs it until the vehicles roll; each iteration of either benchmark then advances that same
 * world by one frame, so the simulation carries on between iterations. The frame length given to
 * Traffic sets how physics steps fall on frames.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/packages/vehicle/driving_camera.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/packages/vehicle/vehicle_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"

namespace cl {
namespace {

// A bus and four other vehicles driving circles on a plane, the camera following the bus:
// the whole frame of a headless run, physics included.
struct Traffic {
  explicit Traffic(double frameDt) : dt(frameDt) {
    EngineConfig config;
    config.assetRoot = COACHLINE_ASSET_DIR;
    config.clock = std::make_shared<ManualClock>();
    config.echoLog = false;
    engine = std::make_unique<Engine>(config);
    registerPhysicsTypes(engine->types());
    registerUiTypes(engine->types());
    registerVehicleTypes(engine->types());
    installInput(*engine, InputBackendKind::Injected);
    installUi(*engine);
    installVehiclePackage(*engine);
    engine->createObject("Ground")->addComponent<PlaneCollider>();
    // Vehicle 0 is the bus; the camera target and the speed counter rely on that index.
    for (int i = 0; i < 5; ++i) {
      const bool isBus = i == 0;
      SceneObject* root = engine->createObject(isBus ? "Bus" : "Car");
      root->transform().setPosition({i * 40.0f, 0.0f, 0.0f});
      root->addComponent<RigidBody>()->mass = isBus ? 8000.0f : 1400.0f;
      SceneObject* shell = engine->createObject("Body", root);
      const float length = isBus ? 10.0f : 4.2f, half = isBus ? 3.1f : 1.3f;
      shell->transform().setLocalPosition({0.0f, isBus ? 1.8f : 1.0f, 0.0f});
      shell->addComponent<BoxCollider>()->size =
          isBus ? Vec3(2.5f, 2.6f, length) : Vec3(1.8f, 1.2f, length);
      const float track = isBus ? 1.05f : 0.8f, radius = isBus ? 0.5f : 0.33f;
      const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
      // w % 2 picks the side and w below 2 the front, in the order of names: for the bus, w = 1 is
      // WheelFR at (1.05, 0.5, 3.1). The height equals the radius, so the wheel's lowest point is
      // level with the root.
      for (int w = 0; w < 4; ++w)
        engine->createObject(names[w], root)
            ->transform()
            .setLocalPosition({w % 2 ? track : -track, radius, w < 2 ? half : -half});
      auto* v = root->addComponent<VehicleController>();
      v->wheelTemplate.radius = radius;
      if (!isBus) {
        v->maxTorque = 300.0f;
        v->topSpeedKmh = 110.0f;
      }
      // Set once for the whole run; odd vehicles turn the opposite way to even ones.
      v->setInput({0.7f, 0.0f, i % 2 ? 0.4f : -0.4f, false});
      vehicles.push_back(v);
    }
    engine->createObject("DriveCamera")->addComponent<DrivingCamera>()->setTarget(vehicles[0]);
    engine->runFrames(100, dt);  // settled and rolling
  }
  void frame() { engine->runFrames(1, dt); }

  double dt;
  std::unique_ptr<Engine> engine;
  std::vector<VehicleController*> vehicles;
};

// One 60 Hz frame (a physics step on most frames, as in play).
void BM_FiveVehiclesFrame(benchmark::State& state) {
  // Shorter than the 0.02 s physics step, so 60 frames hold about 50 steps and some ten frames run
  // none.
  Traffic t(1.0 / 60.0);
  for (auto _ : state) t.frame();
  state.counters["speedKmh"] = t.vehicles[0]->speedKmh;
}
BENCHMARK(BM_FiveVehiclesFrame)->Unit(benchmark::kMicrosecond);

// Simulated driving per wall second: frames of one physics step each, as fast as they go.
void BM_FiveVehiclesSimulatedSeconds(benchmark::State& state) {
  Traffic t(0.02);
  for (auto _ : state) t.frame();
  // The rate divides simulated time by elapsed time: at 200 us a frame, 0.02 / 0.0002 gives 100
  // times real time.
  state.counters["realtimeFactor"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 0.02, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FiveVehiclesSimulatedSeconds)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cl
