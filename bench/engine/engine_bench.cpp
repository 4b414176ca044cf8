// Frame, routine, delayed-call and scene-load costs of the engine core.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {
namespace {

// With an empty update body, the time measured is the engine's own cost of reaching each
// behaviour.
class Empty : public Behaviour {
 public:
  void onUpdate() override {}
};

// Gives the engine both kinds of timed work: sleep is a coroutine resumed once its wait is over,
// Fire is a plain method called by name after a delay.
class Sleeper : public Behaviour {
 public:
  int woke = 0;
  Routine sleep(float s) {
    co_await waitSeconds(s);
    ++woke;
  }
  void Fire() { ++woke; }
  // The delayed-call benchmarks pass this same string to invoke, so the two must change together.
  static void reflect(TypeBuilder<Sleeper>& t) { t.method("Fire", &Sleeper::Fire); }
};

// An engine on a manual clock: simulated time moves only in frame(), by 1/60 s, however long the
// real work takes. A wait of 1e6 s therefore comes due only after some 60 million frames, which is
// how the benchmarks below keep a standing queue.
struct Setup {
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::unique_ptr<Engine> engine;
  Setup() {
    EngineConfig c;
    c.clock = clock;
    c.echoLog = false;
    c.assetRoot = COACHLINE_ASSET_DIR;
    engine = std::make_unique<Engine>(c);
    engine->types().add<Empty>("Empty");
    engine->types().add<Sleeper>("Sleeper");
  }
  void frame() {
    // The engine holds the same clock, so it has to move before the frame for that frame to see
    // time pass.
    clock->advance(1.0 / 60.0);
    engine->frame();
  }
};

// A frame with N behaviours whose update does nothing.
void BM_FrameWithEmptyUpdates(benchmark::State& state) {
  Setup s;
  for (int i = 0; i < state.range(0); ++i) s.engine->createObject("o")->addComponent<Empty>();
  // Untimed, so that whatever the first frame does once for new objects stays out of the result.
  s.frame();
  for (auto _ : state) s.frame();
  // Inverted rate: elapsed seconds divided by iterations times N. With 10,000 behaviours, a 50 us
  // frame gives 5e-9 s, that is 5 ns each.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on scaled seconds that are not due: the frame must not scan them.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  Setup s;
  auto* b = s.engine->createObject("o")->addComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) b->startRoutine(b->sleep(1e6f));
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Start-to-resume cost of routines that come due (per routine).
void BM_RoutineStartAndResume(benchmark::State& state) {
  Setup s;
  auto* b = s.engine->createObject("o")->addComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) b->startRoutine(b->sleep(1e6f));  // a full queue stays behind
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) b->startRoutine(b->sleep(0.0f));
    s.frame();
  }
  // Counts routines, not frames: each iteration starts 1,000, so items per second is routines per
  // second.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineStartAndResume)->Unit(benchmark::kMicrosecond);

// Resuming routines that came due, with 10,000 others still waiting (per resumed routine).
void BM_RoutineResumeDue(benchmark::State& state) {
  Setup s;
  auto* b = s.engine->createObject("o")->addComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) b->startRoutine(b->sleep(1e6f));
  for (auto _ : state) {
    // Starting is kept off the clock, so against BM_RoutineStartAndResume the difference is
    // roughly the cost of starting.
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i) b->startRoutine(b->sleep(0.0f));
    state.ResumeTiming();
    s.frame();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResumeDue)->Unit(benchmark::kMicrosecond);

// Scheduling plus firing a delayed call, with 10,000 others pending.
void BM_DelayedCallScheduleAndFire(benchmark::State& state) {
  Setup s;
  auto* b = s.engine->createObject("o")->addComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) b->invoke("Fire", 1e6f);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) b->invoke("Fire", 0.0f);
    s.frame();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DelayedCallScheduleAndFire)->Unit(benchmark::kMicrosecond);

// Frame cost with 10,000 delayed calls pending and none due.
void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
  Setup s;
  auto* b = s.engine->createObject("o")->addComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) b->invoke("Fire", 1e6f);
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->Unit(benchmark::kMicrosecond);

// Scene text in groups of ten: one parent and nine children, so 10,000 gives 1,000 groups and
// 9,000 items. The division drops a remainder: 25 would give 20 objects.
std::string sceneOf(int objects) {
  std::ostringstream o;
  o << R"({"objects": [)";
  for (int i = 0; i < objects / 10; ++i) {
    if (i) o << ",";
    o << R"({"name": "Group)" << i << R"(", "position": [)" << i << R"(, 0, 0], "children": [)";
    for (int j = 0; j < 9; ++j) {
      if (j) o << ",";
      o << R"({"name": "Item)" << j << R"(", "tag": "Prop", "position": [0, )" << j
        << R"(, 1.5], "rotation": [0, 45, 0], "components": [{"type": "Sleeper"}]})";
    }
    o << "]}";
  }
  o << "]}";
  return o.str();
}

// Parse and build a scene of 10,000 objects.
void BM_LoadSceneOf10000Objects(benchmark::State& state) {
  Setup s;
  // Built once outside the loop, so generating the text is not timed.
  std::string text = sceneOf(10000);
  for (auto _ : state) {
    std::string error;
    s.engine->loadSceneFromText("Big", text, &error);
    benchmark::DoNotOptimize(s.engine->objectCount());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneOf10000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cl
