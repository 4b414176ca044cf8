// The play scene drawn offscreen at 1280 x 720, as a weak machine draws it: Mesa's llvmpipe on
// two threads (LP_NUM_THREADS=2 unless the environment says otherwise). Each frame is timed
// from its start until the GPU has finished it; the counters give the median and the 99th
// percentile of those times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/application.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_service.h"
#include "state/play_mode.h"

namespace cl {
namespace {

// Before the first window opens: the driver reads these when it starts.
const bool kEnvironment = [] {
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  return true;
}();

struct Level {
  int mode;
  const char* setting;  // the console line that picks the level
};

constexpr Level kLevels[] = {
    {PlayMode::kSummer, "settings set LevelNoSummer int 4"},
    {PlayMode::kWinter, "settings set LevelNoWinter int 1"},
    {PlayMode::kFree, ""},
};

// A drawn run of the game on the real clock, as it plays; the folder of its store goes with it.
class DrawnGame {
 public:
  explicit DrawnGame(const std::vector<std::string>& settings) {
    AppOptions o;
    o.assetDir = COACHLINE_ASSET_DIR;
    o.scene = "ConsoleTest";
    o.width = 1280;
    o.height = 720;
    o.dataDir = std::filesystem::temp_directory_path() /
                ("cl_play_render_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(o.dataDir);
    dataDir_ = o.dataDir;
    app_ = std::make_unique<Application>(o);
    for (const std::string& line : settings) app_->console().run(line);
  }
  ~DrawnGame() {
    app_.reset();
    std::filesystem::remove_all(dataDir_);
  }
  Engine& engine() { return app_->engine(); }
  Console& console() { return app_->console(); }
  Renderer& renderer() { return *app_->engine().subsystem<Renderer>(); }
  double timedFrame() {
    auto start = std::chrono::steady_clock::now();
    engine().runFrames(1);
    renderer().finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Application> app_;
};

void reportFrameTimes(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))];
  };
  double sum = 0;
  for (double m : ms) sum += m;
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
  state.counters["fps"] = 1000.0 * static_cast<double>(ms.size()) / sum;
}

void reportDrawing(benchmark::State& state, Renderer& renderer) {
  state.counters["render_scale"] = renderer.stats().renderScale;
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}

// Args: the level (0 Summer 4, 1 Winter 1, 2 free mode) and the render scale in percent
// (0 the automatic choice, which the warm-up frames settle). The bus drives with the
// accelerator held. COACHLINE_BENCH_SHOTS names a folder for a picture of each case's last frame.
void BM_GamePlayFrame(benchmark::State& state) {
  const Level& level = kLevels[state.range(0)];
  std::vector<std::string> settings;
  if (*level.setting) settings.emplace_back(level.setting);
  DrawnGame game(settings);
  game.renderer().setRenderScale(static_cast<float>(state.range(1)) / 100.0f);
  PlayMode::DecisionValue = level.mode;
  if (!game.engine().loadSceneNow("GamePlay")) {
    state.SkipWithError("GamePlay did not load");
    return;
  }
  game.console().run("key down Up");
  for (int i = 0; i < 120; ++i) game.timedFrame();  // past the loading and the first pictures
  std::vector<double> ms;
  for (auto _ : state) {
    double t = game.timedFrame();
    ms.push_back(t);
    state.SetIterationTime(t / 1000.0);
  }
  reportFrameTimes(state, std::move(ms));
  reportDrawing(state, game.renderer());
  // A picture of the last frame for a look at what the scale shows, when asked for.
  if (const char* dir = std::getenv("COACHLINE_BENCH_SHOTS")) {
    const std::string name = "level" + std::to_string(state.range(0)) + "_scale" +
                             std::to_string(state.range(1)) + ".png";
    if (game.renderer().requestScreenshot(std::filesystem::path(dir) / name))
      game.engine().runFrames(1);
  }
}
BENCHMARK(BM_GamePlayFrame)
    ->ArgNames({"level", "scale"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({2, 100})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first ten seconds of a Summer level from its loading on: no frame may take more than
// twice the median.
void BM_GamePlayFirstTenSeconds(benchmark::State& state) {
  for (auto _ : state) {
    DrawnGame game({kLevels[0].setting});
    PlayMode::DecisionValue = kLevels[0].mode;
    if (!game.engine().loadSceneNow("GamePlay")) {
      state.SkipWithError("GamePlay did not load");
      return;
    }
    std::vector<double> ms;
    for (int i = 0; i < 600; ++i) ms.push_back(game.timedFrame());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    int over = 0;
    std::size_t worst = 0;
    for (std::size_t i = 0; i < ms.size(); ++i) {
      over += ms[i] > 2.0 * median ? 1 : 0;
      if (ms[i] > ms[worst]) worst = i;
    }
    state.counters["frames_over_twice_median"] = over;
    state.counters["worst_frame"] = static_cast<double>(worst);
    state.counters["worst_over_median"] = sorted.back() / median;
    reportFrameTimes(state, std::move(ms));
  }
}
BENCHMARK(BM_GamePlayFirstTenSeconds)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cl
