// The menu scene: loading it, a headless frame, drawn frames at 1280x720, and what sitting idle
// in it costs with a window (run with LP_NUM_THREADS=2 to measure two software-render threads;
// with DISPLAY set the window is a real one, else SDL's offscreen surface).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/application.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace cl {
namespace {

std::filesystem::path dataDir() {
  return std::filesystem::temp_directory_path() / ("cl_menu_bench_" + std::to_string(::getpid()));
}

std::unique_ptr<Application> menuGame(bool headless, bool manualClock = true) {
  AppOptions o;
  o.headless = headless;
  o.console = manualClock;
  o.assetDir = COACHLINE_ASSET_DIR;
  o.scene = "MainMenu";
  o.dataDir = dataDir();
  o.width = 1280;
  o.height = 720;
  return std::make_unique<Application>(o);
}

void BM_LoadMainMenu(benchmark::State& state) {
  auto app = menuGame(true);
  for (auto _ : state) app->engine().loadSceneNow("MainMenu");
  state.counters["objects"] = static_cast<double>(app->engine().objectCount());
}
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);

// The main menu with the camera turning around the bus, nothing drawn.
void BM_MenuFrameHeadless(benchmark::State& state) {
  auto app = menuGame(true);
  app->engine().runFrames(120);
  for (auto _ : state) app->engine().runFrames(1);
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);

// Times frames that are each drawn and waited for, after `warmUp` of them.
Renderer& timeDrawnFrames(benchmark::State& state, Application& app, int warmUp) {
  Renderer& renderer = *app.engine().subsystem<Renderer>();
  auto frame = [&] {
    app.engine().runFrames(1);
    renderer.finish();
  };
  for (int i = 0; i < warmUp; ++i) frame();
  for (auto _ : state) frame();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  return renderer;
}

// Every frame drawn at 1280x720 and waited for.
void BM_MenuFrame1280x720(benchmark::State& state) {
  auto app = menuGame(false);
  state.counters["draw_calls"] = timeDrawnFrames(state, *app, 30).stats().drawCalls;
}
BENCHMARK(BM_MenuFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The garage open (its camera turns around the bus, so every frame is drawn) at 1280x720:
// arg 0 at full resolution on a manual clock, arg 1 on a real clock at the render scale the
// renderer chooses from the frame times.
void BM_GarageFrame1280x720(benchmark::State& state) {
  const bool automatic = state.range(0) == 1;
  auto app = menuGame(false, !automatic);
  app->console().execute("click /Canvas/MenuPanel/Garage");
  // Long enough a warm-up for the scale to settle.
  state.counters["scale"] = timeDrawnFrames(state, *app, 240).renderScale();
}
BENCHMARK(BM_GarageFrame1280x720)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// A frame with the daily-reward panel open: its rules and caption are refreshed every frame.
void BM_MenuFrameDailyRewardOpen(benchmark::State& state) {
  auto app = menuGame(true);
  app->console().execute("click /Canvas/MenuPanel/Corner/DailyRewards");
  app->engine().runFrames(60);
  for (auto _ : state) app->engine().runFrames(1);
}
BENCHMARK(BM_MenuFrameDailyRewardOpen)->Unit(benchmark::kMicrosecond);

// The menu's frame once the advertisements have started, the banner up; and with an
// interstitial over it (the overlay's countdown is refreshed every frame).
void BM_MenuFrameWithTheBannerUp(benchmark::State& state) {
  auto app = menuGame(true);
  app->console().execute("services wait 5");
  app->console().execute("advance 3");
  state.counters["banner"] =
      app->console().execute("find /Platform/Banner/Ad").find("\"activeInHierarchy\":true") !=
      std::string::npos;
  for (auto _ : state) app->engine().runFrames(1);
}
BENCHMARK(BM_MenuFrameWithTheBannerUp)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithAnInterstitialUp(benchmark::State& state) {
  auto app = menuGame(true);
  app->console().execute("services wait 5");
  app->console().execute("advance 3");
  app->console().execute("call /AdsController AdsController ShowInterstitial");
  app->engine().runFrames(2);
  state.counters["shown"] = app->console()
                                .execute("find /Platform/FullScreenAd/Picture")
                                .find("\"activeInHierarchy\":true") != std::string::npos;
  for (auto _ : state) app->engine().runFrames(1);
}
BENCHMARK(BM_MenuFrameWithAnInterstitialUp)->Unit(benchmark::kMicrosecond);

// The frame in which a level comes in behind the loading screen: the parse is done on a worker
// during the screen's time, so this frame pays for building the play scene (and the menu's
// teardown) only. The longest frame of the road from the menu to a level.
void BM_LevelSwapFrame(benchmark::State& state) {
  auto app = menuGame(true);
  Engine& engine = app->engine();
  for (auto _ : state) {
    state.PauseTiming();
    engine.loadSceneNow("MainMenu");
    engine.runFrames(2);
    auto load = engine.loadSceneAsync("GamePlay");
    load->allowActivation = false;
    while (!load->parsed) {
      engine.runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    load->allowActivation = true;
    state.ResumeTiming();
    engine.runFrames(1);
  }
}
BENCHMARK(BM_LevelSwapFrame)->Unit(benchmark::kMillisecond);

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// The real loop of a player's run, left alone in the main menu: cores busy on average.
void BM_IdleMenuInAWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto app = menuGame(false, false);
    std::atomic<bool> stop{false};
    std::istringstream in;
    std::ostringstream out;
    std::thread loop([&] { app->run(in, out, &stop); });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // past the first frames' set-up
    const double cpu0 = cpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double cpu = cpuSeconds() - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    stop = true;
    loop.join();
    state.counters["cores"] = cpu / wall;
    state.counters["frames"] = static_cast<double>(app->engine().frameCount());
  }
}
BENCHMARK(BM_IdleMenuInAWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace cl
