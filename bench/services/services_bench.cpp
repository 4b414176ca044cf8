#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/analytics_client.h"
#include "platform/services/analytics_log.h"
#include "platform/services/analytics_queue.h"
#include "platform/services/remote_config.h"
#include "platform/services/services_environment.h"
#include "support/bench_dir.h"
#include "support/test_http_server.h"

namespace {

using cl::bench::BenchDir;

std::unique_ptr<cl::Engine> makeEngine() {
  cl::EngineConfig config;
  config.echoLog = false;
  config.clock = std::make_shared<cl::ManualClock>();
  return std::make_unique<cl::Engine>(config);
}

void set(cl::Engine& engine, const std::string& path, const nlohmann::json& value) {
  std::string error;
  if (!cl::ServicesEnvironment::of(engine).set(path, value, error)) throw std::runtime_error(error);
}

// What one analytics event costs the frame thread, sent to both sinks as the game sends it:
// the engine's analytics, then the analytics service, each queued for the collector.
void BM_SendAnalyticsEventToBothSinks(benchmark::State& state) {
  BenchDir dir;
  auto engine = makeEngine();
  cl::AnalyticsLog& log = cl::AnalyticsLog::install(*engine, dir.path());
  cl::AnalyticsClient& service = cl::AnalyticsClient::of(*engine);
  service.setCollectionEnabled(true);
  const std::string name = "RestartSummerLevel12";
  for (auto _ : state) {
    log.customEvent(name);
    service.logEvent(name);
  }
  state.SetItemsProcessed(state.iterations());
  log.queue()->flush();
}
BENCHMARK(BM_SendAnalyticsEventToBothSinks);

// A frame while a fetch is on its way: the server takes 200 ms to answer, the frame goes on.
void BM_FrameWithAFetchInFlight(benchmark::State& state) {
  cl::test::TestHttpServer server;
  server.setDocument(R"({"Banner": true})");
  server.setDelay("/config", 200);
  auto engine = makeEngine();
  set(*engine, "remoteConfig.url", server.url("/config"));
  cl::RemoteConfig& config = cl::RemoteConfig::of(*engine);
  auto task = config.fetchAsync(0.0);
  double worst = 0.0;
  for (auto _ : state) {
    if (task.isCompleted()) task = config.fetchAsync(0.0);  // always one in flight
    auto start = std::chrono::steady_clock::now();
    engine->runFrames(1);
    worst = std::max(
        worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count());
  }
  state.counters["worst_frame_us"] = worst;
}
BENCHMARK(BM_FrameWithAFetchInFlight)->Unit(benchmark::kMicrosecond);

// 10,000 queued events uploaded to a collector on this machine, from the first request to the
// queue being empty.
void BM_Upload10000QueuedEvents(benchmark::State& state) {
  cl::test::TestHttpServer server;
  for (auto _ : state) {
    state.PauseTiming();
    BenchDir dir;
    auto engine = makeEngine();
    cl::AnalyticsLog& log = cl::AnalyticsLog::install(*engine, dir.path());
    for (int i = 0; i < 10000; ++i) log.customEvent("E" + std::to_string(i));
    log.queue()->flush();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    set(*engine, "analytics.collectorUrl", server.url("/collect"));
    while (log.queue()->storedCount() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Upload10000QueuedEvents)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
