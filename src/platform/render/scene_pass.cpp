#include "platform/render/scene_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/terrain.h"

namespace cl {
namespace {

// Drawn last, at the far plane, only where the depth buffer is still clear.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel's point on the far plane and takes the direction from the camera to it.
// Below the horizon the blend reaches full ground colour at dir.y = -0.25, where -dir.y * 4 hits
// 1.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  vec3 zenith = vec3(0.27, 0.5, 0.85), horizon = vec3(0.78, 0.87, 0.96), ground = vec3(0.42, 0.42, 0.44);
  vec3 c = dir.y >= 0.0 ? mix(horizon, zenith, pow(dir.y, 0.6)) : mix(horizon, ground, min(-dir.y * 4.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

// A point p is on the inner side when dot(n, p) + d >= 0.
struct Plane {
  Vec3 n;
  float d;
};

// Yields world-space planes with normals pointing into the view when m is projection times view.
// With an identity m the left plane is r3 + r0 = (1, 0, 0, 1), which reads x >= -1.
void frustumPlanes(const Mat4& m, Plane out[6]) {
  // Rows of the matrix combined: left, right, bottom, top, near, far.
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    // Dividing all four parts by the normal's length turns d into a distance in world units and
    // leaves the sign of the test alone.
    float len = glm::length(Vec3(p[i]));
    out[i] = {Vec3(p[i]) / len, p[i].w / len};
  }
}

// Tests, for each plane, the box corner farthest along its normal: if even that one is behind, the
// whole box is. With the plane x >= -1, a box whose max.x is -2 gives -2 + 1 < 0 and is rejected.
// A box beyond a frustum edge can pass all six tests, which costs a needless draw but loses
// nothing visible.
bool outside(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    Vec3 v(p.n.x >= 0 ? b.max.x : b.min.x, p.n.y >= 0 ? b.max.y : b.min.y,
           p.n.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(p.n, v) + p.d < 0.0f) return true;
  }
  return false;
}

// Packs scale into xy and offset into zw. A property without a slot gets scale 1 and offset 0,
// which leaves the coordinates as they are.
Vec4 st(const Material& m, const char* property) {
  const TextureSlot* s = m.slot(property);
  if (!s) return Vec4(1, 1, 0, 0);
  return Vec4(s->scale, s->offset);
}

bool inLayers(const Camera& camera, const SceneObject& o) {
  // Masking with 31 keeps the shift within the width of an int; layer 3 tests bit 8 of the culling
  // mask.
  return camera.cullingMask & (1 << (o.layer() & 31));
}

// Gives the slot index of the first light in a mask: 0b0110 yields 1. An empty mask would yield
// 32, past the end of lights_, so callers check for that first.
int lowestBit(std::uint32_t mask) {
  return std::countr_zero(mask);
}

}  // namespace

bool ScenePass::init(std::string& error) {
  // Needs a current GL context, as do the other calls here. On failure `error` holds the reason
  // and the vertex array is not created.
  if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
  // The common programs up front: a driver that cannot build these cannot draw a scene.
  ShaderKey lit;
  lit.sun = true;
  ShaderKey unlit;
  unlit.kind = ShaderKey::Kind::Unlit;
  if (!shaders_.get(lit, error) || !shaders_.get(unlit, error)) return false;
  // The sky's vertices come from gl_VertexID alone, but a core profile still demands a bound
  // vertex array for a draw.
  glGenVertexArrays(1, &skyVao_);
  return true;
}

ScenePass::~ScenePass() {
  // The id stays 0 unless init ran to its end. The context must still be current here.
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// ---- lights -------------------------------------------------------------------------------------

void ScenePass::pickLights(const RenderWorld& world, const Camera& camera) {
  struct Pick {
    const Light* light;
    float score;
  };
  std::vector<Pick> picks;
  Vec3 eye = camera.transform().position();
  for (const Light* l : world.lights()) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
    if (!inLayers(camera, l->object())) continue;
    // Distances are at least 0, so -1 puts directional lights ahead of the others. They take the
    // lowest slots, which lets setLightKey find the sun at a mask's lowest bit.
    float score =
        l->type == LightType::Directional ? -1.0f : glm::length(l->transform().position() - eye);
    picks.push_back({l, score});
  }
  // A stable sort keeps equal scores, such as several directional lights, in the world's order, so
  // the same one stays the sun from frame to frame.
  std::stable_sort(picks.begin(), picks.end(),
                   [](const Pick& a, const Pick& b) { return a.score < b.score; });
  lights_.clear();
  for (const Pick& p : picks) {
    // The list is sorted, so the lights dropped past the limit are the farthest from the camera.
    if (static_cast<int>(lights_.size()) == kMaxLights) break;
    const Light& l = *p.light;
    LightSlot s;
    s.pos = Vec4(l.transform().position(), static_cast<float>(static_cast<int>(l.type)));
    // The range travels in w, where lightsReaching reads it back; the floor keeps it above zero.
    s.dir = Vec4(glm::normalize(l.transform().forward()), std::max(l.range, 1e-3f));
    s.color = Vec4(Vec3(l.color) * l.intensity, 1.0f);
    // The cone stores the cosine of the half angle and that of three quarters of it. A spotAngle
    // of 60 gives cos 30 = 0.866 and cos 22.5 = 0.924.
    float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
    s.cone = Vec4(std::cos(half), std::cos(half * 0.75f), 0, 0);
    s.directional = l.type == LightType::Directional;
    lights_.push_back(s);
  }
}

std::uint32_t ScenePass::lightsReaching(const Bounds& b) const {
  // Point and spot lights fade to nothing at their range: one whose sphere misses the box adds
  // exactly nothing to it.
  std::uint32_t mask = 0;
  // Bit i stands for lights_[i]. Directional lights skip the distance test, so their bits are set
  // for every box.
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    const LightSlot& l = lights_[i];
    if (!l.directional) {
      const Vec3 c(l.pos);
      // Clamping the centre to the box gives the box's closest point, or the centre itself when it
      // lies inside. For a light at x = 5 with range 2 and a box ending at x = 2, the squared
      // distance 9 exceeds 4 and the light is left out.
      const Vec3 nearest = glm::clamp(c, b.min, b.max);
      const float r = l.dir.w;
      if (glm::dot(nearest - c, nearest - c) > r * r) continue;
    }
    mask |= 1u << i;
  }
  return mask;
}

// Reads lights_, so the list must be the one the mask was made from. Mask 0b0111 with a
// directional slot 0 sets sun and asks for the slot count that suits 2 local lights. Directional
// lights after the first count as local.
void ScenePass::setLightKey(ShaderKey& k, std::uint32_t lights) const {
  k.sun = lights && lights_[static_cast<std::size_t>(lowestBit(lights))].directional;
  k.localLights = ShaderKey::localLightSlots(std::popcount(lights) - (k.sun ? 1 : 0));
}

ShaderKey ScenePass::keyFor(const Material& m, std::uint32_t lights) const {
  ShaderKey k;
  k.kind = m.shading == ShadingModel::Unlit ? ShaderKey::Kind::Unlit : ShaderKey::Kind::Lit;
  k.mainTexture = m.getTexture(Material::kMainTex) != nullptr;
  k.detailTexture = m.getTexture(Material::kDetailTex) != nullptr;
  // An unlit key keeps its default light fields, so such a material maps to the same program
  // whatever lights reach it.
  if (k.kind == ShaderKey::Kind::Lit) setLightKey(k, lights);
  return k;
}

// Expects p to be current and `key` to come from the same mask, since key.sun decides whether the
// lowest bit is taken as the sun.
void ScenePass::setLights(ShaderProgram& p, const ShaderKey& key, std::uint32_t lights) {
  p.set("uAmbient", ambient);
  std::uint32_t rest = lights;
  if (key.sun) {
    const LightSlot& sun = lights_[static_cast<std::size_t>(lowestBit(rest))];
    p.set("uSunDir", Vec3(sun.dir));
    p.set("uSunColor", Vec3(sun.color));
    // Clears the lowest set bit, 0b0111 becoming 0b0110, so the loop below starts at the first
    // local light.
    rest &= rest - 1;
  }
  if (key.localLights == 0) return;
  Vec4 pos[kMaxLights], dir[kMaxLights], col[kMaxLights], cone[kMaxLights];
  int n = 0;
  // Packs the lights the mask names into consecutive array entries: slots 2 and 5 land at 0 and 1.
  // The key's slot count bounds the loop.
  for (; rest && n < key.localLights; rest &= rest - 1, ++n) {
    const LightSlot& l = lights_[static_cast<std::size_t>(lowestBit(rest))];
    pos[n] = l.pos;
    dir[n] = l.dir;
    col[n] = l.color;
    cone[n] = l.cone;
  }
  p.set("uLocalCount", n);
  if (n == 0) return;
  p.setArray("uLightPos", pos, n);
  p.setArray("uLightDir", dir, n);
  p.setArray("uLightColor", col, n);
  p.setArray("uLightCone", cone, n);
}

// ---- materials ----------------------------------------------------------------------------------

void ScenePass::setMaterial(ShaderProgram& p, const Material& m, GpuCache& cache) {
  p.set("uColor", m.color());
  p.set("uEmission", m.getColor(Material::kEmissionColor));
  // Every texture is made ready before any is bound: an upload binds on the active unit.
  Texture* main = m.getTexture(Material::kMainTex);
  Texture* detail = m.getTexture(Material::kDetailTex);
  const unsigned mainId = main ? cache.texture(*main) : 0,
                 detailId = detail ? cache.texture(*detail) : 0;
  if (main) {
    p.set("uMainST", st(m, Material::kMainTex));
    glActiveTexture(GL_TEXTURE0 + SceneShaders::kMainUnit);
    glBindTexture(GL_TEXTURE_2D, mainId);
  }
  if (detail) {
    p.set("uDetailST", st(m, Material::kDetailTex));
    glActiveTexture(GL_TEXTURE0 + SceneShaders::kDetailUnit);
    glBindTexture(GL_TEXTURE_2D, detailId);
  }
}

// Transparent surfaces do not write depth, so one cannot hide another drawn after it. The other
// branch sets both states again because an earlier transparent draw may have changed them.
void ScenePass::applyBlend(const Material& m) {
  if (m.blend == BlendMode::Transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

// Returns null when the program cannot be had, and callers then skip their draw.
ShaderProgram* ScenePass::useProgram(const ShaderKey& key, std::uint32_t lights, const Material* m,
                                     GpuCache& cache) {
  std::string error;
  ShaderProgram* p = shaders_.get(key, error);
  if (!p) {
    if (!reportedShaderError_) lastError_ = error;
    reportedShaderError_ = true;
    return nullptr;
  }
  p->use();
  ProgramState& s = programState_[p];
  // Uniforms stay with a program when another is made current, so they need setting once per draw
  // serial. beginDraw raises the serial before use, so a fresh record's 0 cannot match.
  if (s.frame != drawSerial_) {
    s = ProgramState{};
    s.frame = drawSerial_;
    p->set("uViewProj", viewProj_);
  }
  // The record starts at ~0u, which no real mask equals with at most 8 lights, so the first lit
  // use in a draw uploads the lights, even for mask 0.
  if (key.kind != ShaderKey::Kind::Unlit && s.lights != lights) {
    setLights(*p, key, lights);
    s.lights = lights;
  }
  // The texture units are shared by every program, so a material's textures are bound again
  // whenever another material (or a terrain) had the units, even in a program that saw it.
  if (m && (s.material != m || boundMaterial_ != m)) {
    setMaterial(*p, *m, cache);
    s.material = m;
    boundMaterial_ = m;
  }
  return p;
}

// ---- drawing ------------------------------------------------------------------------------------

void ScenePass::drawMesh(const GpuCache::MeshEntry& gl, std::size_t instance, std::size_t count,
                         bool mirrored, RenderStats& stats) {
  // Meshes wind their front faces clockwise. A mirroring transform reverses that, and without the
  // switch culling would remove the visible side.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(gl.vao);
  // Attribute pointers are stored in the bound vertex array and capture the bound array buffer, so
  // both binds come before pointInstances.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // The offset selects where this draw's matrices begin: instance 3 starts three matrices into the
  // buffer.
  GpuCache::pointInstances(instance * sizeof(Mat4));
  glDrawElementsInstanced(GL_TRIANGLES, gl.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++stats.drawCalls;
  // 36 indices drawn for 10 instances count as 120 triangles.
  stats.triangles += static_cast<std::uint64_t>(gl.indexCount / 3) * count;
}

void ScenePass::drawItems(std::size_t first, std::size_t count, std::size_t instance,
                          GpuCache& cache, RenderStats& stats) {
  // The first item speaks for the whole range: gather puts items together only if material, mesh,
  // mirroring and light mask agree.
  const Item& it = items_[first];
  const GpuCache::MeshEntry* gl = cache.mesh(*it.mesh);
  if (!gl) return;
  if (!useProgram(keyFor(*it.material, it.lights), it.lights, it.material, cache)) return;
  applyBlend(*it.material);
  drawMesh(*gl, instance, count, it.mirrored, stats);
  ++stats.batches;
}

// Draws one terrain with one matrix from the instance buffer. It passes no material to useProgram
// and binds the weight and layer textures itself.
void ScenePass::drawTerrain(Terrain& terrain, std::uint32_t lights, std::size_t instance,
                            GpuCache& cache, RenderStats& stats) {
  TerrainData& data = terrain.terrainData();
  const GpuCache::MeshEntry* gl = cache.mesh(terrain.meshShared());
  if (!gl) return;
  const int layers = std::clamp(data.alphamapLayers(), 1, TerrainData::kMaxLayers);
  ShaderKey key;
  key.kind = ShaderKey::Kind::Terrain;
  key.terrainLayers = layers;
  setLightKey(key, lights);
  ShaderProgram* p = useProgram(key, lights, nullptr, cache);
  if (!p) return;
  Vec4 layerSt[4] = {Vec4(1, 1, 0, 0), Vec4(1, 1, 0, 0), Vec4(1, 1, 0, 0), Vec4(1, 1, 0, 0)};
  // Every texture is made ready before any is bound: an upload binds on the active unit.
  const unsigned weights = cache.weightTexture(terrain.terrainDataShared());
  unsigned ids[4];
  for (int l = 0; l < 4; ++l) {
    // Units past the terrain's layers, and layers without a texture, get the white texture, so no
    // unit keeps an image from an earlier draw.
    ids[l] = cache.whiteTexture();
    if (l < layers && l < static_cast<int>(data.layers().size())) {
      const TerrainLayer& layer = data.layers()[static_cast<std::size_t>(l)];
      if (layer.texture) ids[l] = cache.texture(*layer.texture);
      // The floor prevents a division by zero. A terrain 100 wide with tiles of 5 repeats its
      // texture 20 times; the tile's y runs along the terrain's z.
      Vec2 tile = glm::max(layer.tileSize, Vec2(1e-3f));
      layerSt[l] = Vec4(data.size.x / tile.x, data.size.z / tile.y, 0, 0);
    }
  }
  glActiveTexture(GL_TEXTURE0 + SceneShaders::kWeightsUnit);
  glBindTexture(GL_TEXTURE_2D, weights);
  for (int l = 0; l < 4; ++l) {
    glActiveTexture(GL_TEXTURE0 + SceneShaders::kFirstLayerUnit + l);
    glBindTexture(GL_TEXTURE_2D, ids[l]);
  }
  boundMaterial_ = nullptr;  // the layers took the units
  p->setArray("uLayerST", layerSt, 4);
  p->set("uEmission", Vec4(0.0f));
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawMesh(*gl, instance, 1, false, stats);
}

// Relies on the GL_LEQUAL depth test set by the caller: the triangle lies at depth 1, so it passes
// only where the depth is still 1.
void ScenePass::drawSky(Vec3 eye) {
  glDisable(GL_BLEND);
  // The last mesh may have left either winding as the front, so culling could drop the triangle.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  sky_.use();
  sky_.set("uInvViewProj", glm::inverse(viewProj_));
  sky_.set("uCamPos", eye);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Needs viewProj_ and lights_ set for this camera. Items point at the renderers' matrices, meshes
// and materials rather than copying them, so those must stay in place until the draw ends.
void ScenePass::gather(Camera& camera, const RenderWorld& world, RenderStats& stats) {
  Plane planes[6];
  frustumPlanes(viewProj_, planes);
  const Vec3 eye = camera.transform().position();
  // A renderer whose box spans less than this share of the view's height is drawn with its
  // mesh's low-detail version: the difference is a pixel or two of outline.
  constexpr float kLowDetailShare = 0.05f;
  // For a perspective camera this is the view's height at distance 1, scaled by the distance
  // below. A 60 degree field gives 1.155, so at distance 40 the view is 46.2 high and a span under
  // 2.31 takes the low-detail mesh.
  const float viewHeight =
      camera.orthographic
          ? 2.0f * std::max(camera.orthographicSize, 1e-3f)
          : 2.0f * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  items_.clear();
  for (MeshRenderer* r : world.renderers()) {
    // Statically batched renderers are left out because their merged meshes are added in the
    // second loop; adding both would draw them twice.
    if (!r->mesh || r->mesh->indices.empty() || r->staticBatched()) continue;
    if (!inLayers(camera, r->object())) continue;
    const Mat4& m = r->transform().localToWorld();
    Bounds b = r->mesh->bounds().transformed(m);
    if (outside(planes, b)) {
      ++stats.culledRenderers;
      continue;
    }
    const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : &fallback_;
    const float distance = glm::length(b.center() - eye);
    const std::shared_ptr<Mesh>* mesh = &r->mesh.shared();
    if (const auto& low = (*mesh)->lowDetail; low && !low->indices.empty()) {
      const float span = 2.0f * glm::length(b.extents());
      const float view = camera.orthographic ? viewHeight : viewHeight * std::max(distance, 1e-3f);
      if (span < kLowDetailShare * view) mesh = &low;
    }
    // A negative determinant means the transform mirrors. Scale (-1, 1, 1) does; (-1, -1, 1) is a
    // rotation and does not.
    float det = glm::determinant(glm::mat3(m));
    items_.push_back({mat, mesh, &m, b, distance, lightsReaching(b), mat->renderQueue, det < 0.0f});
  }
  // Merged meshes are already in world space, so their bounds are tested untransformed. The matrix
  // is static because items keep its address after this function returns.
  static const Mat4 kIdentity(1.0f);
  for (const StaticBatcher::Batch& s : world.statics().batches()) {
    if (s.mesh->indices.empty() || !(camera.cullingMask & (1 << (s.layer & 31)))) continue;
    const Bounds& b = s.mesh->bounds();
    if (outside(planes, b)) {
      ++stats.culledRenderers;
      continue;
    }
    items_.push_back({s.material.get(), &s.mesh, &kIdentity, b, glm::length(b.center() - eye),
                      lightsReaching(b), s.material->renderQueue, false});
  }
  stats.visibleRenderers += static_cast<int>(items_.size());
  // Splits the list at opaqueCount_: the front part is batched, the rest is drawn item by item.
  const auto opaqueEnd = std::stable_partition(items_.begin(), items_.end(), [](const Item& i) {
    return i.material->blend == BlendMode::Opaque;
  });
  opaqueCount_ = static_cast<std::size_t>(opaqueEnd - items_.begin());
  // Brings items that can share a draw next to each other. Pointer order means nothing in itself;
  // it just groups equals. Distance comes last, so each group starts with its nearest item.
  std::sort(items_.begin(), opaqueEnd, [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.lights != b.lights) return a.lights < b.lights;
    return a.distance < b.distance;
  });
  // Within a queue the farthest comes first, because blending needs what lies behind to be in
  // place already.
  std::sort(opaqueEnd, items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance > b.distance;
  });

  // Opaque batches, each nearest first; a material's batches from its nearest on, and the
  // materials in the order of their nearest batch.
  auto sameBatch = [](const Item& a, const Item& b) {
    return a.queue == b.queue && a.material == b.material && a.mesh->get() == b.mesh->get() &&
           a.mirrored == b.mirrored && a.lights == b.lights;
  };
  batches_.clear();
  for (std::size_t i = 0; i < opaqueCount_;) {
    std::size_t j = i + 1;
    while (j < opaqueCount_ && sameBatch(items_[i], items_[j])) ++j;
    // The first item's distance is the batch's nearest, thanks to the sort above.
    batches_.push_back({i, j - i, items_[i].distance, 0.0f});
    i = j;
  }
  // Batches of one queue and material are still adjacent here, so a single pass finds their common
  // minimum. Material M with batches at 12 and 3 gets 3 for both, so they both go ahead of
  // material N at 5.
  for (std::size_t b = 0; b < batches_.size();) {
    const Item& head = items_[batches_[b].first];
    std::size_t e = b;
    float nearest = batches_[b].nearest;
    while (e < batches_.size() && items_[batches_[e].first].material == head.material &&
           items_[batches_[e].first].queue == head.queue)
      nearest = std::min(nearest, batches_[e++].nearest);
    for (; b < e; ++b) batches_[b].materialNearest = nearest;
  }
  std::stable_sort(batches_.begin(), batches_.end(), [this](const Batch& a, const Batch& b) {
    const Item& x = items_[a.first];
    const Item& y = items_[b.first];
    if (x.queue != y.queue) return x.queue < y.queue;
    if (a.materialNearest != b.materialNearest) return a.materialNearest < b.materialNearest;
    // Keeps two materials with the same nearest distance from interleaving, which would bind their
    // textures over and over.
    if (x.material != y.material) return x.material < y.material;
    return a.nearest < b.nearest;
  });

  // Terrains are filtered by layer alone, with no frustum test.
  terrains_.clear();
  for (Terrain* t : world.terrains())
    if (inLayers(camera, t->object())) terrains_.push_back(t);
}

// The order written here must match the instance counting in draw(); a change to one without the
// other gives objects each other's transforms.
void ScenePass::uploadInstances(GpuCache& cache) {
  // Drawing order: opaque batches, then the transparent items, then the terrains.
  matrices_.clear();
  matrices_.reserve(items_.size() + terrains_.size());
  for (const Batch& b : batches_)
    for (std::size_t k = 0; k < b.count; ++k) matrices_.push_back(*items_[b.first + k].matrix);
  for (std::size_t k = opaqueCount_; k < items_.size(); ++k) matrices_.push_back(*items_[k].matrix);
  for (Terrain* t : terrains_) matrices_.push_back(t->transform().localToWorld());
  instanceBuffer_ = cache.instanceBuffer();
  if (matrices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for
  // earlier draws that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices_.size() * sizeof(Mat4)),
               matrices_.data(), GL_STREAM_DRAW);
}

void ScenePass::beginDraw(int vx, int vy, int vw, int vh) {
  // A new serial makes every ProgramState stale, and the texture units count as unknown because
  // other code may have used them since.
  ++drawSerial_;
  boundMaterial_ = nullptr;
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor box, which confines the clear to this
  // camera's rectangle.
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
}

void ScenePass::endDraw() {
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // A transparent item may have been drawn last with depth writes off, and glClear would then
  // leave the depth buffer untouched.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glActiveTexture(GL_TEXTURE0);
}

void ScenePass::draw(Camera& camera, const RenderWorld& world, GpuCache& cache, int vx, int vy,
                     int vw, int vh, RenderStats& stats) {
  ++stats.cameras;
  const std::size_t programsBefore = shaders_.built();
  beginDraw(vx, vy, vw, vh);
  // The maximum keeps a zero height from dividing by zero.
  const float aspect = static_cast<float>(vw) / static_cast<float>(std::max(vh, 1));
  viewProj_ = camera.projectionMatrix(aspect) * camera.viewMatrix();

  switch (camera.clearFlags) {
    case CameraClear::Skybox:  // the sky fills what stays clear of depth, at the end
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::SolidColor: {
      Vec4 c = camera.backgroundColor;
      glClearColor(c.x, c.y, c.z, c.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::Nothing:
      break;
  }

  // The order matters: gather computes masks from the picked lights, and the upload follows the
  // batch order gather settles.
  pickLights(world, camera);
  gather(camera, world, stats);
  uploadInstances(cache);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  std::size_t instance = 0;
  for (const Batch& b : batches_) {
    drawItems(b.first, b.count, instance, cache, stats);
    // Advances even when drawItems returned early, so later batches still find their own matrices.
    instance += b.count;
  }
  // Terrain matrices follow the transparent ones although terrains are drawn earlier. With 5
  // opaque items, 1 transparent and 2 terrains, the terrains use instances 6 and 7 and the
  // transparent item uses 5.
  const std::size_t terrainInstance = instance + (items_.size() - opaqueCount_);
  for (std::size_t t = 0; t < terrains_.size(); ++t) {
    Terrain& terrain = *terrains_[t];
    const auto mesh = terrain.meshShared();
    const std::uint32_t lights =
        mesh ? lightsReaching(mesh->bounds().transformed(terrain.transform().localToWorld())) : 0;
    drawTerrain(terrain, lights, terrainInstance + t, cache, stats);
  }
  // The sky goes before the transparent items: they write no depth, so a later sky would paint
  // over them.
  if (camera.clearFlags == CameraClear::Skybox) drawSky(camera.transform().position());
  for (std::size_t k = opaqueCount_; k < items_.size(); ++k)
    drawItems(k, 1, instance++, cache, stats);
  endDraw();
  stats.programsBuilt += static_cast<int>(shaders_.built() - programsBefore);
}

void ScenePass::prepare(WarmUpSet set) {
  warmUps_.clear();
  warmUpSun_ = set.sun;
  // The sun takes one of the 8 slots, which leaves at most 7 for local lights.
  warmUpLocals_ = std::min(set.localLights, kMaxLights - (set.sun ? 1 : 0));
  setWarmUpLights();
  // One light mask for each slot count up to what the scene holds.
  std::vector<std::uint32_t> masks;
  int lastSlots = -1;
  for (int n = 0; n <= warmUpLocals_; ++n) {
    const int slots = ShaderKey::localLightSlots(n);
    if (slots == lastSlots) continue;
    lastSlots = slots;
    // Fills the low bits, with the sun at bit 0 when there is one: a sun and 2 local lights give
    // 0b111, and 2 local lights alone give 0b11.
    masks.push_back((((1u << n) - 1u) << (set.sun ? 1 : 0)) | (set.sun ? 1u : 0u));
  }
  std::string error;
  // warmUpSome takes from the back, so the first entry pushed is the last one drawn.
  warmUps_.push_back({nullptr, {}, true});  // drawn last
  for (const Ref<Terrain>& t : set.terrains)
    for (std::uint32_t mask : masks) {
      ShaderKey key;
      key.kind = ShaderKey::Kind::Terrain;
      key.terrainLayers = std::clamp(t->terrainData().alphamapLayers(), 1, TerrainData::kMaxLayers);
      setLightKey(key, mask);
      shaders_.get(key, error);
      warmUps_.push_back({nullptr, t, false, mask});
    }
  // The stand-in for renderers without a material, held without owning it.
  set.materials.push_back(
      std::shared_ptr<const Material>(std::shared_ptr<const Material>{}, &fallback_));
  for (const auto& m : set.materials)
    for (std::uint32_t mask : masks) {
      shaders_.get(keyFor(*m, mask), error);
      warmUps_.push_back({m, {}, false, mask});
      if (m->shading == ShadingModel::Unlit) break;  // lights make no other program
    }
  lights_.clear();
}

void ScenePass::setWarmUpLights() {
  // Stand-in lights, the sun first as in a frame, so that every slot count can be asked for.
  lights_.clear();
  if (warmUpSun_) lights_.push_back({Vec4(0.0f), Vec4(0, -1, 0, 1), Vec4(1.0f), Vec4(0.0f), true});
  for (int i = 0; i < warmUpLocals_; ++i)
    lights_.push_back({Vec4(0, 0, 0, 1), Vec4(0, 0, 1, 1), Vec4(1.0f), Vec4(0.0f), false});
}

bool ScenePass::warmUpSome(GpuCache& cache, double seconds) {
  // An empty queue returns before any GL state is touched.
  if (warmUps_.empty()) return false;
  const auto start = std::chrono::steady_clock::now();
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  GpuCache::Target scrap = GpuCache::makeTarget(4, 4, false);
  beginDraw(0, 0, 4, 4);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With an identity matrix the scrap triangle's positions are already clip coordinates. Its
  // corners run clockwise, the front side for drawMesh, so culling keeps it.
  viewProj_ = Mat4(1.0f);
  if (!scrapTriangle_) {
    scrapTriangle_ = std::make_shared<Mesh>();
    scrapTriangle_->vertices = {{{-1, -1, 0}, {0, 0, -1}, {0, 0}},
                                {{-1, 1, 0}, {0, 0, -1}, {0, 1}},
                                {{1, -1, 0}, {0, 0, -1}, {1, 0}}};
    scrapTriangle_->indices = {0, 1, 2};
    scrapTriangle_->markChanged();
  }
  setWarmUpLights();
  const Mat4 identity(1.0f);
  instanceBuffer_ = cache.instanceBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // One identity matrix serves all the queued draws, each of which reads instance 0.
  glBufferData(GL_ARRAY_BUFFER, sizeof(Mat4), &identity, GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  RenderStats ignored;
  const GpuCache::MeshEntry* triangle = cache.mesh(scrapTriangle_);
  // The time is checked after each draw, so a call with zero seconds still makes progress, and one
  // slow draw can overrun the limit.
  do {
    WarmUp w = std::move(warmUps_.back());
    warmUps_.pop_back();
    if (w.material) {
      if (triangle &&
          useProgram(keyFor(*w.material, w.lights), w.lights, w.material.get(), cache)) {
        // Blend state is set as for a real frame, since the draw is meant to match the state the
        // program will meet later.
        applyBlend(*w.material);
        drawMesh(*triangle, 0, 1, false, ignored);
      }
    } else if (Terrain* t = w.terrain.get()) {
      drawTerrain(*t, w.lights, 0, cache, ignored);
    } else if (w.sky) {
      drawSky(Vec3(0.0f));
    }
  } while (!warmUps_.empty() &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
               seconds);
  endDraw();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  GpuCache::destroyTarget(scrap);
  lights_.clear();
  return !warmUps_.empty();
}

}  // namespace cl
