// The whole game headless: loading the play scene, and frames of a running level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/application.h"
#include "platform/engine/engine.h"
#include "platform/store/settings_service.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"

namespace cl {
namespace {

std::unique_ptr<Application> headlessGame() {
  AppOptions o;
  o.headless = true;
  o.console = true;  // a manual clock
  o.assetDir = COACHLINE_ASSET_DIR;
  o.scene = "ConsoleTest";
  o.dataDir = std::filesystem::temp_directory_path() / ("cl_play_bench_" + std::to_string(::getpid()));
  auto app = std::make_unique<Application>(o);
  write(settings(app->engine()), keys::kLevelNoSummer, 4);
  return app;
}

void BM_LoadGamePlay(benchmark::State& state) {
  auto app = headlessGame();
  for (auto _ : state) {
    PlayMode::DecisionValue = PlayMode::kSummer;
    app->engine().loadSceneNow("GamePlay");
  }
  state.counters["objects"] = static_cast<double>(app->engine().objectCount());
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);

// A frame of Summer level 4 while the bus drives (the cut scene is over).
void BM_SummerLevelFrame(benchmark::State& state) {
  auto app = headlessGame();
  PlayMode::DecisionValue = PlayMode::kSummer;
  app->engine().loadSceneNow("GamePlay");
  app->engine().runFrames(600);
  for (auto _ : state) app->engine().runFrames(1);
}
BENCHMARK(BM_SummerLevelFrame)->Unit(benchmark::kMicrosecond);

// Seconds of the test track simulated per second of wall time.
void BM_TestTrackSimulatedSpeed(benchmark::State& state) {
  auto app = headlessGame();
  app->engine().loadSceneNow("TestTrack");
  app->engine().runFrames(60);
  for (auto _ : state) app->engine().runFrames(60);
  state.counters["sim_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TestTrackSimulatedSpeed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cl
