#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_stats.h"
#include "platform/render/scene_shaders.h"
#include "platform/render/shader_program.h"

namespace cl {

class Camera;
class Light;
class MeshRenderer;
class RenderWorld;
class Terrain;

// Draws what one camera sees into the bound framebuffer: opaque renderers batched by material
// and mesh (one instanced draw per batch), nearest first so that the depth test spares the
// pixels behind them; terrains; the sky where nothing was drawn; then transparent renderers
// back to front. Renderers outside the view frustum are skipped, and each one is lit only by
// the lights that reach its box, through the shader variant for that many lights.
class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  bool init(std::string& error);
  // Viewport in pixels of the bound framebuffer.
  void draw(Camera& camera, const RenderWorld& world, GpuCache& cache, int vx, int vy, int vw,
            int vh, RenderStats& stats);
  // What a scene may draw with: the materials of its renderers (those on inactive objects too),
  // its terrains and the lights it holds.
  struct WarmUpSet {
    std::vector<std::shared_ptr<const Material>> materials;
    std::vector<Ref<Terrain>> terrains;
    bool sun = false;     // a directional light
    int localLights = 0;  // point and spot lights (and directional ones past the first)
  };
  // Builds every program `set` may draw with, now (building is quick), and queues one draw of
  // each surface and light count into a scrap target, since a driver translates a program for
  // the state it is drawn with only at its first draw. warmUpSome works through the queue.
  void prepare(WarmUpSet set);
  // Queued warm-up draws until `seconds` have passed (one at least); false once none is left.
  // Leaves the framebuffer binding as it found it.
  bool warmUpSome(GpuCache& cache, double seconds);
  // A program that did not build since the last call (the rest of the frame still draws).
  std::string takeError() { return std::exchange(lastError_, {}); }

  Vec3 ambient{0.42f, 0.45f, 0.5f};

 private:
  static constexpr int kMaxLights = 8;
  // A light as the shaders take it, with what the reach test needs.
  struct LightSlot {
    Vec4 pos, dir, color, cone;
    bool directional;
  };
  struct Item {
    const Material* material;
    const std::shared_ptr<Mesh>* mesh;  // a renderer's or a merged one's
    const Mat4* matrix;
    Bounds bounds;
    float distance;
    std::uint32_t lights;  // bit i: light slot i reaches it
    int queue;
    bool mirrored;
  };
  struct Batch {
    std::size_t first, count;  // in items_, nearest first
    float nearest;
    float materialNearest;  // of the nearest batch of the same material
  };
  struct ProgramState {
    std::uint64_t frame = 0;  // the draw() the camera uniforms were set in
    const Material* material = nullptr;
    std::uint32_t lights = ~0u;
  };

  void pickLights(const RenderWorld& world, const Camera& camera);
  std::uint32_t lightsReaching(const Bounds& b) const;
  void setLightKey(ShaderKey& key, std::uint32_t lights) const;
  ShaderKey keyFor(const Material& m, std::uint32_t lights) const;
  // Makes `key`'s program current with this draw's camera, `lights` and (when given) `m`.
  ShaderProgram* useProgram(const ShaderKey& key, std::uint32_t lights, const Material* m,
                            GpuCache& cache);
  void setLights(ShaderProgram& p, const ShaderKey& key, std::uint32_t lights);
  void setMaterial(ShaderProgram& p, const Material& m, GpuCache& cache);
  void applyBlend(const Material& m);
  // The visible renderers sorted into batches, and the terrains.
  void gather(Camera& camera, const RenderWorld& world, RenderStats& stats);
  void uploadInstances(GpuCache& cache);
  void beginDraw(int vx, int vy, int vw, int vh);
  void endDraw();
  void drawMesh(const GpuCache::MeshEntry& gl, std::size_t instance, std::size_t count,
                bool mirrored, RenderStats& stats);
  // Items [first, first + count) in one draw, their matrices from instance `instance` on.
  void drawItems(std::size_t first, std::size_t count, std::size_t instance, GpuCache& cache,
                 RenderStats& stats);
  void drawTerrain(Terrain& terrain, std::uint32_t lights, std::size_t instance, GpuCache& cache,
                   RenderStats& stats);
  void drawSky(Vec3 eye);

  SceneShaders shaders_;
  ShaderProgram sky_;
  unsigned skyVao_ = 0;
  std::unordered_map<const ShaderProgram*, ProgramState> programState_;
  std::uint64_t drawSerial_ = 0;
  Mat4 viewProj_{1.0f};
  std::vector<LightSlot> lights_;
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<Mat4> matrices_;
  std::vector<Terrain*> terrains_;
  std::size_t opaqueCount_ = 0;  // items_ before the transparent ones
  unsigned instanceBuffer_ = 0;
  struct WarmUp {  // one of a material, a terrain or the sky
    std::shared_ptr<const Material> material;
    Ref<Terrain> terrain;
    bool sky = false;
    std::uint32_t lights = 0;
  };
  void setWarmUpLights();
  std::vector<WarmUp> warmUps_;  // still to draw, the next last
  bool warmUpSun_ = false;
  int warmUpLocals_ = 0;
  std::shared_ptr<Mesh> scrapTriangle_;      // what the warm-up draws
  const Material* boundMaterial_ = nullptr;  // whose textures the units hold
  std::string lastError_;
  bool reportedShaderError_ = false;
  Material fallback_{Vec4(0.8f, 0.8f, 0.8f, 1.0f)};  // for renderers without a material
};

}  // namespace cl
