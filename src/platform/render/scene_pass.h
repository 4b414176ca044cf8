#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/material.h"
#include "platform/render/render_stats.h"
#include "platform/render/shader_program.h"

namespace cl {

class Camera;
class GpuCache;
class Mesh;
class MeshRenderer;
class RenderWorld;

// Draws what one camera sees into the bound framebuffer: sky or clear, then opaque renderers
// batched by material and mesh (one instanced draw per batch), terrains, then transparent
// renderers back to front. Renderers outside the view frustum are skipped.
class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  bool init(std::string& error);
  // Viewport in pixels of the bound framebuffer.
  void draw(Camera& camera, const RenderWorld& world, GpuCache& cache, int vx, int vy, int vw, int vh,
            RenderStats& stats);

  Vec3 ambient{0.42f, 0.45f, 0.5f};

 private:
  struct Item {
    const Material* material;
    const Mesh* mesh;
    MeshRenderer* renderer;
    bool mirrored;
    int queue;
    float distance;
  };
  void setLights(const RenderWorld& world, const Camera& camera);
  void setMaterial(const Material& m, GpuCache& cache);
  void drawSky(const Camera& camera, const Mat4& viewProj);

  ShaderProgram lit_;
  ShaderProgram sky_;
  unsigned skyVao_ = 0;
  std::vector<Item> items_;
  std::vector<Mat4> matrices_;
  Material fallback_{Vec4(0.8f, 0.8f, 0.8f, 1.0f)};  // for renderers without a material
};

}  // namespace cl
