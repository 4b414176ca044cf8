// Loads a scene offscreen, runs some frames and writes a PNG: a quick look at what the renderer
// draws without the whole game. Usage: showroom_snapshot OUT.png [WIDTH HEIGHT [FRAMES [SCENE]]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/render_setup.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [WIDTH HEIGHT [FRAMES [SCENE]]]\n", argv[0]);
    return 2;
  }
  cl::EngineConfig config;
  config.assetRoot = COACHLINE_ASSET_DIR;
  config.clock = std::make_shared<cl::ManualClock>();
  cl::Engine engine(config);
  cl::registerUiTypes(engine.types());
  cl::registerRenderTypes(engine.types());
  cl::installUi(engine);
  cl::RenderOptions options;
  options.mode = cl::RenderMode::Offscreen;
  options.width = argc > 3 ? std::atoi(argv[2]) : 1280;
  options.height = argc > 3 ? std::atoi(argv[3]) : 720;
  cl::Renderer& renderer = cl::installRenderer(engine, options);
  int frames = argc > 4 ? std::atoi(argv[4]) : 3;
  std::string scene = argc > 5 ? argv[5] : "Showroom";
  if (!engine.loadSceneNow(scene)) return 1;
  engine.runFrames(frames - 1);
  renderer.requestScreenshot(argv[1]);
  engine.runFrames(1);
  bool ok = !renderer.screenshots().empty() && renderer.screenshots().back().ok;
  std::printf("%s: %s (draw calls %d, visible %d, culled %d, ui quads %d)\n", argv[1], ok ? "written" : "failed",
              renderer.stats().drawCalls, renderer.stats().visibleRenderers, renderer.stats().culledRenderers,
              renderer.stats().uiQuads);
  return ok ? 0 : 1;
}
