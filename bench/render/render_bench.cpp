/*
 * Times offscreen frames at 1280 x 720, once for the Showroom scene and once for a generated field
 * of 2,000 objects. Rig sets up an engine with a manual clock, the UI and an offscreen renderer,
 * and its frame() is the unit both benchmarks time. Each runs one frame before the loop, so
 * first-frame work stays out of the result. The draw and culling counters are read after the loop.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_setup.h"
#include "platform/ui/ui.h"

namespace {

// Peak resident memory of this process in MB (VmHWM).
double peakRssMb() {
  // The line looks like "VmHWM:   204800 kB": substr(6) drops the label, stod skips the blanks and
  // stops before the unit, and 204800 / 1024 gives 200. The peak covers the life of the process,
  // so benchmarks run earlier in it count too. Without the file or the line the result is 0.
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

struct Rig {
  Rig(int width, int height) {
    cl::EngineConfig config;
    config.assetRoot = COACHLINE_ASSET_DIR;
    config.clock = std::make_shared<cl::ManualClock>();
    config.echoLog = false;
    engine = std::make_unique<cl::Engine>(config);
    cl::registerUiTypes(engine->types());
    cl::registerRenderTypes(engine->types());
    cl::installUi(*engine);
    cl::RenderOptions options;
    options.mode = cl::RenderMode::Offscreen;
    options.width = width;
    options.height = height;
    renderer = &cl::installRenderer(*engine, options);
  }
  // finish() belongs to the timed unit, so its cost counts towards the frame along with the
  // engine's.
  void frame() {
    engine->runFrames(1);
    renderer->finish();
  }
  std::unique_ptr<cl::Engine> engine;
  cl::Renderer* renderer = nullptr;
};

void BM_Showroom1280x720(benchmark::State& state) {
  Rig rig(1280, 720);
  // Returning before the loop keeps a failed load from being reported as a very fast empty frame.
  if (!rig.engine->loadSceneNow("Showroom")) {
    state.SkipWithError("Showroom did not load");
    return;
  }
  rig.frame();
  for (auto _ : state) rig.frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = rig.renderer->stats().drawCalls;
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_Showroom1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// 2,000 renderers on a 50 x 40 grid, four materials and two meshes, about a third out of view.
void BM_TwoThousandRenderers(benchmark::State& state) {
  // Declared first and so destroyed last: the asset references in mats and meshes below are
  // released while the engine still exists.
  Rig rig(1280, 720);
  cl::Engine& e = *rig.engine;
  cl::SceneObject* cam = e.createObject("Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition(cl::Vec3(0, 30, -45));
  cam->transform().setEulerAngles(cl::Vec3(35, 0, 0));
  cam->addComponent<cl::Camera>();
  e.createObject("Sun")->addComponent<cl::Light>();
  std::vector<cl::AssetRef<cl::Material>> mats;
  for (const char* m : {"BusYellow", "Road", "Tyre", "Water"})
    mats.emplace_back(e.assets().load<cl::Material>(m));
  cl::AssetRef<cl::Mesh> meshes[2] = {cl::AssetRef<cl::Mesh>(e.assets().load<cl::Mesh>("Box")),
                                      cl::AssetRef<cl::Mesh>(e.assets().load<cl::Mesh>("Cylinder"))};
  for (int i = 0; i < 2000; ++i) {
    cl::SceneObject* o = e.createObject("Item");
    // i % 50 is the column and i / 50 the row, so x runs from -50 to 48 and z from -20 to 77.5.
    // Item 51 is column 1, row 1, at (-48, 0.5, -17.5).
    o->transform().setPosition(cl::Vec3((i % 50) * 2.0f - 50.0f, 0.5f, (i / 50) * 2.5f - 20.0f));
    o->transform().setEulerAngles(cl::Vec3(0, static_cast<float>(i * 7 % 360), 0));
    auto* r = o->addComponent<cl::MeshRenderer>();
    // Mesh and material both follow i, so four pairings occur, not eight: even items are boxes
    // with material 0 or 2, odd ones cylinders with 1 or 3. Changing either count changes how many
    // pairings the renderer meets.
    r->mesh = meshes[i % 2];
    r->sharedMaterial = mats[static_cast<std::size_t>(i) % mats.size()];
  }
  rig.frame();
  for (auto _ : state) rig.frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["visible"] = rig.renderer->stats().visibleRenderers;
  state.counters["culled"] = rig.renderer->stats().culledRenderers;
  state.counters["draw_calls"] = rig.renderer->stats().drawCalls;
}
BENCHMARK(BM_TwoThousandRenderers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
