#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_setup.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace cl::test {

// An engine with the UI and an offscreen renderer drawing small frames.
class RenderTest : public EngineTest {
 protected:
  void install(int width = 64, int height = 64, RenderMode mode = RenderMode::Offscreen);
  Renderer& renderer() { return *renderer_; }

  // A camera at `position` looking along +z (yawed by `yaw` degrees) clearing to `background`.
  Camera* addCamera(Vec3 position, Vec4 background = Vec4(0, 0, 1, 1), float yaw = 0.0f);
  // A renderer of an unlit material of `colour`.
  MeshRenderer* addMesh(const std::string& mesh, Vec3 position, Vec3 scale, Vec4 colour,
                        SceneObject* parent = nullptr);
  static std::shared_ptr<Material> unlit(Vec4 colour);
  // The pixel at (x, y) from the top-left of the last frame.
  Vec4 at(int x, int y) { return renderer_->pixel(x, y); }

  Renderer* renderer_ = nullptr;
};

// Colours match within 0.1 per channel (alpha ignored).
::testing::AssertionResult near(Vec4 actual, Vec4 expected, float tolerance = 0.1f);

}  // namespace cl::test
