#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/settings_store.h"
#include "support/bench_dir.h"

namespace {

using cl::bench::BenchDir;

std::unique_ptr<cl::SettingsStore> openStore(const BenchDir& dir) {
  std::string error;
  auto store = cl::SettingsStore::open(dir.path(), {}, &error);
  if (!store) throw std::runtime_error(error);
  return store;
}

std::vector<std::string> makeKeys(const char* prefix, int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(prefix + std::to_string(i));
  return keys;
}

void BM_SetThenGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = openStore(dir);
  int i = 0;
  for (auto _ : state) {
    store->setInt("audio.music_volume", ++i);
    benchmark::DoNotOptimize(store->getInt("audio.music_volume"));
  }
}
BENCHMARK(BM_SetThenGetInt);

void BM_SetThenGetFloat(benchmark::State& state) {
  BenchDir dir;
  auto store = openStore(dir);
  float f = 0.0f;
  for (auto _ : state) {
    store->setFloat("camera.fov", f += 0.25f);
    benchmark::DoNotOptimize(store->getFloat("camera.fov"));
  }
}
BENCHMARK(BM_SetThenGetFloat);

void BM_SetThenGetString(benchmark::State& state) {
  BenchDir dir;
  auto store = openStore(dir);
  const char* names[] = {"route-12-express", "route-7-night"};
  int i = 0;
  for (auto _ : state) {
    store->setString("career.last_route", names[++i & 1]);
    benchmark::DoNotOptimize(store->getString("career.last_route"));
  }
}
BENCHMARK(BM_SetThenGetString);

// Ten minutes of play at 60 fps, one write per frame, on a manual clock: reports the worst
// single set+tick, which is what the frame budget sees when a hand-off lands. Arg 0 runs the
// frames back to back, so the writer lags 600 hand-offs behind; arg N sleeps N ms (untimed)
// after each hand-off, giving the writer the real second it has in the game. The same loop with
// nothing in it gives the machine's own noise floor (preemption, interrupts) for comparison.
void BM_FrameSetAndTick(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kFrames = 36000;
  const auto pause = std::chrono::milliseconds(state.range(0));
  const auto keys = makeKeys("drive.odometer.", 64);
  std::vector<double> frameUs;
  std::vector<double> idleUs;
  frameUs.reserve(kFrames * static_cast<size_t>(state.max_iterations));
  idleUs.reserve(frameUs.capacity());
  for (auto _ : state) {
    state.PauseTiming();
    BenchDir dir;
    auto store = openStore(dir);
    double clock = 0.0;
    store->tick(clock);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      clock += 1.0 / 60.0;
      auto t0 = Clock::now();
      store->setInt(keys[f % keys.size()], f);
      store->tick(clock);
      auto t1 = Clock::now();
      frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (pause.count() > 0 && store->unsavedCount() == 0) {
        state.PauseTiming();
        std::this_thread::sleep_for(pause);
        state.ResumeTiming();
      }
    }
    state.PauseTiming();
    store.reset();
    for (int f = 0; f < kFrames; ++f) {
      auto t0 = Clock::now();
      benchmark::ClobberMemory();
      auto t1 = Clock::now();
      idleUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.ResumeTiming();
  }
  auto quantile = [](std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
  };
  double sum = 0.0;
  for (double us : frameUs) sum += us;
  state.counters["worst_frame_us"] = quantile(frameUs, 1.0);
  state.counters["p999_frame_us"] = quantile(frameUs, 0.999);
  state.counters["mean_frame_us"] = sum / static_cast<double>(frameUs.size());
  state.counters["frames_over_50us"] = static_cast<double>(
      std::count_if(frameUs.begin(), frameUs.end(), [](double us) { return us > 50.0; }));
  state.counters["worst_idle_frame_us"] = quantile(idleUs, 1.0);
}
BENCHMARK(BM_FrameSetAndTick)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSetAndTick)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 changed keys of mixed types, from hand-off until durable on disk.
void BM_Persist1000Keys(benchmark::State& state) {
  BenchDir dir;
  auto store = openStore(dir);
  const auto keys = makeKeys("profile.entry.", 1000);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (int i = 0; i < 1000; ++i) {
      switch (i % 3) {
        case 0:
          store->setInt(keys[i], round * 1000 + i);
          break;
        case 1:
          store->setFloat(keys[i], static_cast<float>(round) + 0.5f);
          break;
        default:
          store->setString(keys[i], "unlocked-livery-" + std::to_string(round));
          break;
      }
    }
    state.ResumeTiming();
    if (!store->flush()) state.SkipWithError("flush failed");
  }
}
// Wall time: the work happens on the writer thread while this one waits.
BENCHMARK(BM_Persist1000Keys)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
