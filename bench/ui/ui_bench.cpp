// Event-system hit test and layout over a screen of 500 widgets (goal: a hit test <= 20 us).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace cl;

// 500 buttons with images in a 25 x 20 grid of overlapping cells, nested two deep
// (rows under the canvas, buttons under the rows), each with a label child.
struct Screen {
  std::unique_ptr<Engine> engine;
  UiSystem* ui = nullptr;
  std::vector<Vec2> points;

  Screen() {
    EngineConfig config;
    config.clock = std::make_shared<ManualClock>();
    config.echoLog = false;
    config.assetRoot = COACHLINE_ASSET_DIR;
    engine = std::make_unique<Engine>(config);
    registerUiTypes(engine->types());
    installUi(*engine);
    ui = engine->subsystem<UiSystem>();
    SceneObject* canvas = engine->createObject("Canvas");
    canvas->addComponent<Canvas>();
    for (int row = 0; row < 20; ++row) {
      SceneObject* r = engine->createObject("Row", canvas);
      auto* rrt = r->addComponent<RectTransform>();
      rrt->anchorMin = Vec2(0, 0);
      rrt->anchorMax = Vec2(1, 0);
      rrt->pivot = Vec2(0.5f, 0);
      rrt->anchoredPosition = Vec2(0, row * 36.0f);
      rrt->sizeDelta = Vec2(0, 40);
      for (int col = 0; col < 25; ++col) {
        SceneObject* b = engine->createObject("Button", r);
        auto* rt = b->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = Vec2(0, 0.5f);
        rt->anchoredPosition = Vec2(25 + col * 51.0f, 0);
        rt->sizeDelta = Vec2(56, 40);
        b->addComponent<Image>();
        b->addComponent<Button>();
        SceneObject* label = engine->createObject("Label", b);
        auto* lrt = label->addComponent<RectTransform>();
        lrt->anchorMin = Vec2(0);
        lrt->anchorMax = Vec2(1);
        lrt->sizeDelta = Vec2(0);
      }
    }
    ui->forceUpdateCanvases();
    for (int i = 0; i < 64; ++i) points.push_back(Vec2((i * 97) % 1280, (i * 53) % 720));
  }
};

void BM_HitTest500(benchmark::State& state) {
  Screen s;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    Graphic* g = s.ui->raycastCached(s.points[i++ % s.points.size()]);
    hits += g != nullptr;
    benchmark::DoNotOptimize(g);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_HitTest500);

// A point over nothing: every widget is looked at.
void BM_HitTest500Miss(benchmark::State& state) {
  Screen s;
  for (auto _ : state) benchmark::DoNotOptimize(s.ui->raycastCached(Vec2(1279, 710)));
}
BENCHMARK(BM_HitTest500Miss);

// A whole press: layout of the 1500 objects, then the hit test.
void BM_LayoutAndHitTest500(benchmark::State& state) {
  Screen s;
  for (auto _ : state) benchmark::DoNotOptimize(s.ui->raycast(Vec2(640, 360)));
}
BENCHMARK(BM_LayoutAndHitTest500);

}  // namespace
