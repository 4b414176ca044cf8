/*
 * Measures the settings store in three ways: a set followed by a get, a set and tick per simulated
 * frame, and a flush of 1,000 changed keys. Each benchmark opens a store in its own temporary
 * folder, so runs do not see each other's data. The folder is declared before the store, which
 * means the store is destroyed before its folder is deleted. Values change between writes, so the
 * store is not handed the same value for a key twice in a row.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder on a real disk; CL_BENCH_DIR picks where (the default temp folder may be tmpfs).
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("CL_BENCH_DIR");
    fs::path root = base ? fs::path(base) : fs::temp_directory_path();
    std::string pattern = (root / "cl_store_bench_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so after this call pattern holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + root.string());
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    // The error_code overload reports failure through ec; a filesystem exception leaving a
    // destructor would end the program.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::unique_ptr<cl::SettingsStore> openStore(const BenchDir& dir) {
  std::string error;
  auto store = cl::SettingsStore::open(dir.path(), {}, &error);
  // Callers use the store without checking it, so a failed open has to stop here.
  if (!store) throw std::runtime_error(error);
  return store;
}

// Keys are built ahead of the timed loops, which keeps string building out of the figures.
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
    // The index alternates 1, 0, 1, so the first write is "route-7-night".
    store->setString("career.last_route", names[++i & 1]);
    benchmark::DoNotOptimize(store->getString("career.last_route"));
  }
}
BENCHMARK(BM_SetThenGetString);

// Ten minutes of play at 60 fps, one write per frame, on a manual clock: reports the worst
// single set+tick, which is what the frame budget sees when a hand-off lands.
void BM_FrameSetAndTick(benchmark::State& state) {
  // 600 s * 60 frames. With 64 keys, frame 64 writes the first key again.
  constexpr int kFrames = 36000;
  const auto keys = makeKeys("drive.odometer.", 64);
  // These totals run across all iterations: five of them give one worst and one mean over 180,000
  // frames.
  double worstUs = 0.0;
  double totalUs = 0.0;
  int over50Us = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BenchDir dir;
    auto store = openStore(dir);
    double clock = 0.0;
    // The first tick, at time 0, happens while timing is paused and outside the per-frame samples.
    store->tick(clock);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      clock += 1.0 / 60.0;
      // The per-frame figures come from this clock pair, not from the library's timer, which could
      // not show a single slow frame.
      auto t0 = std::chrono::steady_clock::now();
      store->setInt(keys[f % keys.size()], f);
      store->tick(clock);
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                      .count();
      worstUs = std::max(worstUs, us);
      totalUs += us;
      // The comparison adds 1 or 0.
      over50Us += us > 50.0;
    }
    state.PauseTiming();
    // Closing the store is left out of the timing.
    store.reset();
    state.ResumeTiming();
    frames += kFrames;
  }
  state.counters["worst_frame_us"] = worstUs;
  state.counters["mean_frame_us"] = totalUs / static_cast<double>(frames);
  state.counters["frames_over_50us"] = over50Us;
}
BENCHMARK(BM_FrameSetAndTick)->Iterations(5)->Unit(benchmark::kMillisecond);

// 1,000 changed keys of mixed types, from hand-off until durable on disk.
void BM_Persist1000Keys(benchmark::State& state) {
  BenchDir dir;
  auto store = openStore(dir);
  const auto keys = makeKeys("profile.entry.", 1000);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The round number goes into the values, so all 1,000 keys differ from the last flush: key 3
    // is 1003 in round 1 and 2003 in round 2. The split is 334 ints, 333 floats and 333 strings.
    ++round;
    for (int i = 0; i < 1000; ++i) {
      switch (i % 3) {
        case 0: store->setInt(keys[i], round * 1000 + i); break;
        case 1: store->setFloat(keys[i], static_cast<float>(round) + 0.5f); break;
        default: store->setString(keys[i], "unlocked-livery-" + std::to_string(round)); break;
      }
    }
    state.ResumeTiming();
    // Only the flush is timed; the sets above run while the timer is paused.
    if (!store->flush()) state.SkipWithError("flush failed");
  }
  state.counters["keys_per_s"] =
      benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Persist1000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
