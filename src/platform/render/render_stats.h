#pragma once

#include <cstdint>

namespace cl {

// What the last frame cost the GPU side, for benchmarks and tests.
struct RenderStats {
  int cameras = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int drawCalls = 0;  // instanced draws count once
  int batches = 0;
  int uiQuads = 0;
  int programsBuilt = 0;  // shader programs this frame had to build (none after a scene's warm-up)
  std::uint64_t triangles = 0;
  float renderScale = 1.0f;  // of the 3D view
};

}  // namespace cl
