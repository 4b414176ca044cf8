/*
 * Draws one camera's view using a lit program for meshes and terrains and a second program for the
 * sky. init must succeed with a GL context current before draw is called. draw clears as the
 * camera asks, culls renderers into items_, sorts them, then uploads one matrix per item and
 * terrain, so an item's index in items_ is also its slot in the instance buffer. Lights are set
 * once per draw and a material only when it differs from the previous one. The helpers pass state
 * through GL itself, so the order of binds and uniform writes matters.
 */
#include "platform/render/scene_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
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

// Must equal the length of the uLight arrays in kLitFragment, which are written there as a literal
// 8; change both together.
constexpr int kMaxLights = 8;

// aModel is a per-instance mat4 and so fills attribute locations 3 to 6. Normals go through the
// inverse transpose, because the plain model matrix would tilt them off the surface under uneven
// scale.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

// Terrain weights are divided by their sum: 0.6 and 0.2 over two layers become 0.75 and 0.25, and
// a sum near zero falls back to the first layer alone. Channels beyond uTerrainLayers are zeroed
// first so they cannot dilute the mix. Point and spot lights fade as (1 - d²/range²)², which gives
// 0.5625 at half range and exactly 0 at the range. Back faces flip the normal, so both sides can
// be lit.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform sampler2D uDetailTex;
uniform vec4 uDetailST;
uniform int uUnlit;
uniform int uTerrainLayers;
uniform sampler2D uWeights;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerST[4];
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDir[8];    // xyz direction it shines along, w range
uniform vec4 uLightColor[8];  // rgb colour times intensity
uniform vec4 uLightCone[8];   // x cos of the outer half angle, y cos of the inner one
out vec4 fragColor;

vec4 layer(sampler2D s, int i) { return texture(s, vUv * uLayerST[i].xy + uLayerST[i].zw); }

void main() {
  vec4 albedo;
  if (uTerrainLayers > 0) {
    vec4 w = texture(uWeights, vUv);
    if (uTerrainLayers < 4) w.a = 0.0;
    if (uTerrainLayers < 3) w.b = 0.0;
    if (uTerrainLayers < 2) w.g = 0.0;
    float sum = w.r + w.g + w.b + w.a;
    if (sum < 0.001) { w = vec4(1.0, 0.0, 0.0, 0.0); sum = 1.0; }
    albedo = (layer(uLayer0, 0) * w.r + layer(uLayer1, 1) * w.g + layer(uLayer2, 2) * w.b +
              layer(uLayer3, 3) * w.a) / sum;
    albedo.a = 1.0;
  } else {
    albedo = uColor * texture(uMainTex, vUv * uMainST.xy + uMainST.zw) *
             texture(uDetailTex, vUv * uDetailST.xy + uDetailST.zw);
  }
  vec3 c = albedo.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 l;
      float atten = 1.0;
      if (uLightPos[i].w < 0.5) {
        l = -uLightDir[i].xyz;
      } else {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        l = d / max(dist, 1e-4);
        float t = clamp(1.0 - (dist * dist) / (uLightDir[i].w * uLightDir[i].w), 0.0, 1.0);
        atten = t * t;
        if (uLightPos[i].w > 1.5) {
          float c = dot(-l, uLightDir[i].xyz);
          atten *= smoothstep(uLightCone[i].x, uLightCone[i].y, c);
        }
      }
      light += uLightColor[i].rgb * max(dot(n, l), 0.0) * atten;
    }
    c *= light;
  }
  fragColor = vec4(c + uEmission.rgb, albedo.a);
}
)";

// Needs no vertex buffer: the corners (-1,-1), (3,-1) and (-1,3) come from gl_VertexID, and that
// one triangle covers the whole viewport.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the far plane and subtracts the camera position to get a view
// direction. Below the horizon the ground colour is reached quickly, in full at dir.y = -0.25.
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

// A point v is on the inner side when dot(n, v) + d >= 0.
struct Plane {
  Vec3 n;
  float d;
};

// In clip space a visible point satisfies -w <= x, y, z <= w, so each plane is the w row plus or
// minus another row. For instance x >= -w becomes dot(r3 + r0, p) >= 0. The planes come out in
// world space with normals pointing inward, because m takes world positions to clip space.
void frustumPlanes(const Mat4& m, Plane out[6]) {
  // Rows of the matrix combined: left, right, bottom, top, near, far.
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vec3(p[i]));
    out[i] = {Vec3(p[i]) / len, p[i].w / len};
  }
}

// Tests, per plane, only the box corner furthest along the normal; if even that one is behind, the
// whole box is. With n = (1,0,0) and d = 5, a box from x -9 to -6 gives -6 + 5 = -1 and is
// rejected. The test is conservative: a large box near a frustum corner may be kept though it is
// not visible.
bool outside(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    Vec3 v(p.n.x >= 0 ? b.max.x : b.min.x, p.n.y >= 0 ? b.max.y : b.min.y, p.n.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(p.n, v) + p.d < 0.0f) return true;
  }
  return false;
}

// Packs scale into xy and offset into zw, as the shader reads them. A missing slot gives the
// identity, leaving the UVs unchanged.
Vec4 st(const Material& m, const char* property) {
  const TextureSlot* s = m.slot(property);
  if (!s) return Vec4(1, 1, 0, 0);
  return Vec4(s->scale, s->offset);
}

}  // namespace

bool ScenePass::init(std::string& error) {
  if (!lit_.build(kLitVertex, kLitFragment, error)) return false;
  if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
  // Holds no attributes, but a core profile context refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &skyVao_);
  // Uniform writes go to the program in use, so it is bound first. Sampler units are kept in the
  // program, so setting them once is enough, but they must match the units setMaterial and the
  // terrain loop bind.
  lit_.use();
  lit_.set("uMainTex", 0);
  lit_.set("uDetailTex", 1);
  lit_.set("uWeights", 2);
  lit_.set("uLayer0", 3);
  lit_.set("uLayer1", 4);
  lit_.set("uLayer2", 5);
  lit_.set("uLayer3", 6);
  return true;
}

ScenePass::~ScenePass() {
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

void ScenePass::drawSky(const Camera& camera, const Mat4& viewProj) {
  // The sky neither tests nor writes depth, so everything drawn later lands in front of it. The
  // mask is restored here, while draw turns the depth test back on before the meshes.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  sky_.use();
  sky_.set("uInvViewProj", glm::inverse(viewProj));
  sky_.set("uCamPos", camera.transform().position());
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void ScenePass::setLights(const RenderWorld& world, const Camera& camera) {
  struct Pick {
    const Light* light;
    float score;
  };
  std::vector<Pick> picks;
  Vec3 eye = camera.transform().position();
  for (const Light* l : world.lights()) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
    if (!(camera.cullingMask & (1 << (l->object().layer() & 31)))) continue;
    // Directional lights score below any possible distance, so they are picked first and the
    // others follow nearest first. With two directional and ten point lights, the six nearest
    // point lights fill the remaining slots.
    float score = l->type == LightType::Directional ? -1.0f : glm::length(l->transform().position() - eye);
    picks.push_back({l, score});
  }
  // A stable sort keeps equal scores in the world's order, so ties do not change which lights are
  // picked from frame to frame.
  std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.score < b.score; });
  Vec4 pos[kMaxLights], dir[kMaxLights], col[kMaxLights], cone[kMaxLights];
  int n = 0;
  for (const Pick& p : picks) {
    if (n == kMaxLights) break;
    const Light& l = *p.light;
    // The shader tells light types apart by this number, so the enum values must stay 0
    // directional, 1 point, 2 spot.
    pos[n] = Vec4(l.transform().position(), static_cast<float>(static_cast<int>(l.type)));
    // The shader divides by the range squared, hence the lower limit.
    dir[n] = Vec4(glm::normalize(l.transform().forward()), std::max(l.range, 1e-3f));
    col[n] = Vec4(Vec3(l.color) * l.intensity, 1.0f);
    // spotAngle is the full cone. At 60 degrees the outer half angle is 30 and the inner one 22.5,
    // and the light fades between their cosines. The clamp keeps the two cosines apart, which
    // smoothstep needs.
    float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
    cone[n] = Vec4(std::cos(half), std::cos(half * 0.75f), 0, 0);
    ++n;
  }
  lit_.set("uLightCount", n);
  if (n > 0) {
    lit_.setArray("uLightPos", pos, n);
    lit_.setArray("uLightDir", dir, n);
    lit_.setArray("uLightColor", col, n);
    lit_.setArray("uLightCone", cone, n);
  }
  lit_.set("uAmbient", ambient);
}

void ScenePass::setMaterial(const Material& m, GpuCache& cache) {
  lit_.set("uColor", m.color());
  lit_.set("uEmission", m.getColor(Material::kEmissionColor));
  lit_.set("uUnlit", m.shading == ShadingModel::Unlit ? 1 : 0);
  lit_.set("uMainST", st(m, Material::kMainTex));
  lit_.set("uDetailST", st(m, Material::kDetailTex));
  Texture* main = m.getTexture(Material::kMainTex);
  Texture* detail = m.getTexture(Material::kDetailTex);
  // The shader samples both textures for each non-terrain pixel, so an absent one is replaced by
  // white, which leaves the product unchanged.
  unsigned mainId = main ? cache.texture(*main) : cache.whiteTexture();
  unsigned detailId = detail ? cache.texture(*detail) : cache.whiteTexture();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mainId);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, detailId);
  if (m.blend == BlendMode::Transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces still test depth but do not write it, so they cannot hide others drawn
    // after them.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void ScenePass::draw(Camera& camera, const RenderWorld& world, GpuCache& cache, int vx, int vy, int vw, int vh,
                     RenderStats& stats) {
  ++stats.cameras;
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor, so without this a camera covering part of
  // the target would wipe the rest.
  glEnable(GL_SCISSOR_TEST);
  const float aspect = static_cast<float>(vw) / static_cast<float>(std::max(vh, 1));
  const Mat4 viewProj = camera.projectionMatrix(aspect) * camera.viewMatrix();

  switch (camera.clearFlags) {
    case CameraClear::Skybox:
      // Colour needs no clear here because the sky overwrites the whole viewport.
      glClear(GL_DEPTH_BUFFER_BIT);
      drawSky(camera, viewProj);
      break;
    case CameraClear::SolidColor: {
      Vec4 c = camera.backgroundColor;
      glClearColor(c.x, c.y, c.z, c.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }

  Plane planes[6];
  frustumPlanes(viewProj, planes);
  const Vec3 eye = camera.transform().position();

  // Items hold borrowed pointers used during this call; the member vector is reused to keep its
  // capacity between cameras.
  items_.clear();
  for (MeshRenderer* r : world.renderers()) {
    if (!r->mesh || r->mesh->indices.empty()) continue;
    // Masking the layer with 31 keeps the shift inside a 32-bit integer.
    if (!(camera.cullingMask & (1 << (r->object().layer() & 31)))) continue;
    const Mat4& m = r->transform().localToWorld();
    Bounds b = r->mesh->bounds().transformed(m);
    if (outside(planes, b)) {
      ++stats.culledRenderers;
      continue;
    }
    const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : &fallback_;
    // A negative determinant means the transform mirrors the mesh, for example scale (-1, 1, 1),
    // which reverses its triangle winding. Such items need the opposite front face and cannot
    // share a batch with unmirrored ones.
    float det = glm::determinant(glm::mat3(m));
    items_.push_back({mat, r->mesh.get(), r, det < 0.0f, mat->renderQueue,
                      glm::length(b.center() - eye)});
  }
  stats.visibleRenderers += static_cast<int>(items_.size());
  auto opaqueEnd = std::stable_partition(items_.begin(), items_.end(),
                                         [](const Item& i) { return i.material->blend == BlendMode::Opaque; });
  // Within a queue, items that can share a draw call end up next to each other. The pointer order
  // itself means nothing; it merely groups equals.
  std::sort(items_.begin(), opaqueEnd, [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.mirrored < b.mirrored;
  });
  // Blending depends on order, so within a queue the furthest item comes first.
  std::sort(opaqueEnd, items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance > b.distance;
  });

  std::vector<Terrain*> terrains;
  for (Terrain* t : world.terrains())
    if (camera.cullingMask & (1 << (t->object().layer() & 31))) terrains.push_back(t);

  matrices_.clear();
  matrices_.reserve(items_.size() + terrains.size());
  // The order here fixes the buffer layout: item i sits at slot i and terrain t at slot
  // items_.size() + t. items_ must not be reordered after this point.
  for (const Item& i : items_) matrices_.push_back(i.renderer->transform().localToWorld());
  for (Terrain* t : terrains) matrices_.push_back(t->transform().localToWorld());
  if (matrices_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer());
  // Allocating fresh storage first lets the driver avoid waiting for draws that still read the
  // previous matrices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices_.size() * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(matrices_.size() * sizeof(Mat4)), matrices_.data());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  lit_.use();
  lit_.set("uViewProj", viewProj);
  lit_.set("uTerrainLayers", 0);
  setLights(world, camera);

  const Material* current = nullptr;
  std::size_t i = 0;
  while (i < items_.size()) {
    std::size_t j = i + 1;
    const bool opaque = items_[i].material->blend == BlendMode::Opaque;
    // Extends the batch over neighbours with the same material, mesh and winding, so j ends one
    // past its last item. Transparent items stay single, which preserves their back to front
    // order.
    while (j < items_.size() && items_[j].material == items_[i].material && items_[j].mesh == items_[i].mesh &&
           items_[j].mirrored == items_[i].mirrored && opaque)
      ++j;
    const Item& first = items_[i];
    const GpuCache::MeshEntry* gl = cache.mesh(first.renderer->mesh.shared());
    if (gl) {
      if (first.material != current) {
        setMaterial(*first.material, cache);
        current = first.material;
      }
      // Clockwise triangles are the front here, and mirroring turns them counter-clockwise.
      glFrontFace(first.mirrored ? GL_CCW : GL_CW);
      glBindVertexArray(gl->vao);
      // The array buffer binding is not part of the vertex array, and attribute pointers capture
      // whichever buffer is bound when they are set, so this comes before pointInstances. Its
      // argument is a byte offset: a batch starting at item 3 begins at 3 * 64 = 192.
      glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer());
      GpuCache::pointInstances(i * sizeof(Mat4));
      glDrawElementsInstanced(GL_TRIANGLES, gl->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
      ++stats.drawCalls;
      ++stats.batches;
      // A mesh with 36 indices drawn for 5 instances adds 12 * 5 = 60.
      stats.triangles += static_cast<std::uint64_t>(gl->indexCount / 3) * (j - i);
    }
    i = j;
    // Terrains go between the opaque and the transparent renderers.
    if (i == static_cast<std::size_t>(opaqueEnd - items_.begin()) && !terrains.empty()) break;
  }

  // Terrains.
  if (!terrains.empty()) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    for (std::size_t t = 0; t < terrains.size(); ++t) {
      Terrain& terrain = *terrains[t];
      TerrainData& data = terrain.terrainData();
      const GpuCache::MeshEntry* gl = cache.mesh(terrain.meshShared());
      if (!gl) continue;
      const int layers = std::min(data.alphamapLayers(), TerrainData::kMaxLayers);
      Vec4 layerSt[4] = {Vec4(1, 1, 0, 0), Vec4(1, 1, 0, 0), Vec4(1, 1, 0, 0), Vec4(1, 1, 0, 0)};
      unsigned weights = cache.weightTexture(terrain.terrainDataShared());
      unsigned ids[4];
      for (int l = 0; l < 4; ++l) {
        // The shader samples all four layers whatever their weight, so unused units get white too.
        ids[l] = cache.whiteTexture();
        if (l < layers) {
          const TerrainLayer& layer = data.layers()[static_cast<std::size_t>(l)];
          if (layer.texture) ids[l] = cache.texture(*layer.texture);
          Vec2 tile = glm::max(layer.tileSize, Vec2(1e-3f));
          // The scale counts texture repeats: a terrain 200 units wide with 10 unit tiles
          // multiplies the UV by 20. The minimum tile size avoids dividing by zero.
          layerSt[l] = Vec4(data.size.x / tile.x, data.size.z / tile.y, 0, 0);
        }
      }
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, weights);
      for (int l = 0; l < 4; ++l) {
        glActiveTexture(GL_TEXTURE3 + l);
        glBindTexture(GL_TEXTURE_2D, ids[l]);
      }
      // Zero would select the shader's material branch, so a terrain without layers reports one
      // and shows plain white.
      lit_.set("uTerrainLayers", std::max(layers, 1));
      lit_.setArray("uLayerST", layerSt, 4);
      lit_.set("uUnlit", 0);
      lit_.set("uColor", Vec4(1.0f));
      lit_.set("uEmission", Vec4(0.0f));
      glBindVertexArray(gl->vao);
      glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer());
      GpuCache::pointInstances((items_.size() + t) * sizeof(Mat4));
      glDrawElementsInstanced(GL_TRIANGLES, gl->indexCount, GL_UNSIGNED_INT, nullptr, 1);
      ++stats.drawCalls;
      stats.triangles += static_cast<std::uint64_t>(gl->indexCount / 3);
    }
    lit_.set("uTerrainLayers", 0);
    // The terrain loop overwrote material uniforms and blend state behind setMaterial's back, so
    // the next item must set its material again even if it is the one used last.
    current = nullptr;
    // The transparent renderers left over.
    while (i < items_.size()) {
      const Item& it = items_[i];
      const GpuCache::MeshEntry* gl = cache.mesh(it.renderer->mesh.shared());
      if (gl) {
        if (it.material != current) {
          setMaterial(*it.material, cache);
          current = it.material;
        }
        glFrontFace(it.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(gl->vao);
        glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer());
        GpuCache::pointInstances(i * sizeof(Mat4));
        glDrawElementsInstanced(GL_TRIANGLES, gl->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        ++stats.batches;
        stats.triangles += static_cast<std::uint64_t>(gl->indexCount / 3);
      }
      ++i;
    }
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // A transparent material leaves depth writes off, and glClear obeys that mask, so the next
  // camera's depth clear would do nothing without this.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace cl
