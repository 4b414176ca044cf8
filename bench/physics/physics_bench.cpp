#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/trigger_recorder.h"

namespace cl {
namespace {

constexpr double kStep = 0.02;  // one engine frame of this length runs exactly one physics step

// A town-sized field: trigger volumes on a grid above the ground and bodies raining through
// them, thrown up again every two seconds so that they never fall asleep.
struct Field {
  Field(int bodies, int volumes) {
    EngineConfig config;
    config.assetRoot = COACHLINE_ASSET_DIR;
    config.clock = std::make_shared<ManualClock>();
    config.echoLog = false;
    engine = std::make_unique<Engine>(config);
    registerPhysicsTypes(engine->types());
    world = &installPhysics(*engine);
    engine->createObject("Ground")->addComponent<PlaneCollider>();
    for (int i = 0; i < volumes; ++i) {
      SceneObject* v = engine->createObject("Volume");
      v->transform().setPosition({(i % 25) * 4.0f, 3.0f, (i / 25) * 4.0f});
      auto* c = v->addComponent<BoxCollider>();
      c->isTrigger = true;
      c->size = Vec3(2.0f);
      recorders.push_back(v->addComponent<TriggerRecorder>());
    }
    for (int i = 0; i < bodies; ++i) {
      SceneObject* b = engine->createObject("Body");
      b->transform().setPosition({(i % 20) * 5.0f + 0.3f, 6.0f + (i % 3), (i / 20) * 8.0f + 0.3f});
      rigidBodies.push_back(b->addComponent<RigidBody>());
      if (i % 2)
        b->addComponent<BoxCollider>();
      else
        b->addComponent<SphereCollider>();
    }
  }
  void step() {
    engine->runFrames(1, kStep);
    if (++steps % 100 == 0)
      for (RigidBody* b : rigidBodies) b->addForce({0.0f, 9.0f, 0.0f}, ForceMode::VelocityChange);
  }
  int enters() const {
    int n = 0;
    for (auto* r : recorders) n += r->enteredCount;
    return n;
  }

  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  std::vector<RigidBody*> rigidBodies;
  std::vector<TriggerRecorder*> recorders;
  int steps = 0;
};

void BM_BodiesThroughTriggers(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 50; ++i) field.step();
  int before = field.enters();
  for (auto _ : state) field.step();
  state.counters["contacts"] = static_cast<double>(field.world->contactCount());
  state.counters["enters/step"] = static_cast<double>(field.enters() - before) / state.iterations();
}
BENCHMARK(BM_BodiesThroughTriggers)
    ->Args({200, 500})
    ->Args({50, 500})
    ->Unit(benchmark::kMillisecond);

// The same field once everything has come to rest: resting pairs keep their last contacts.
void BM_FieldAtRest(benchmark::State& state) {
  Field field(200, 500);
  for (int i = 0; i < 99; ++i) field.step();  // before the first throw
  for (int i = 0; i < 300; ++i) field.engine->runFrames(1, kStep);
  for (auto _ : state) field.engine->runFrames(1, kStep);
}
BENCHMARK(BM_FieldAtRest)->Unit(benchmark::kMicrosecond);

// An engine frame with a physics world and nothing in it.
void BM_EmptyWorldStep(benchmark::State& state) {
  EngineConfig config;
  config.clock = std::make_shared<ManualClock>();
  config.echoLog = false;
  Engine engine(config);
  registerPhysicsTypes(engine.types());
  installPhysics(engine);
  for (auto _ : state) engine.runFrames(1, kStep);
}
BENCHMARK(BM_EmptyWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cl
