/*
 * Merges opaque meshes that share a material, layer and ground cell into world-space meshes.
 * build() gathers the renderers, assigns each to a batch and records the state it was merged in;
 * validate() later compares that record with the present and rebuilds the batches that lost a
 * member. The staticBatched_ flag on a renderer says that a batch holds it, and must be cleared
 * whenever its member entry goes.
 */
#include "platform/render/static_batcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/static_batching.h"

namespace cl {
namespace {

// An inactive object ends the walk for its whole subtree.
void collect(SceneObject& o, std::vector<MeshRenderer*>& out) {
  if (!o.activeInHierarchy()) return;
  for (MeshRenderer* r : o.getComponents<MeshRenderer>()) out.push_back(r);
  for (Transform* t : o.transform().children()) collect(t->object(), out);
}

}  // namespace

void StaticBatcher::build(Engine& engine) {
  // Flags come off before the list is cleared; a renderer still flagged would be passed over
  // below.
  for (Member& m : members_)
    if (MeshRenderer* r = m.renderer.get()) r->staticBatched_ = false;
  members_.clear();
  batches_.clear();
  // Material, layer and cell to batch.
  std::map<std::tuple<const Material*, int, int, int>, std::size_t> index;
  for (StaticBatching* root : engine.findObjectsOfType<StaticBatching>()) {
    if (!root->isActiveAndEnabled()) continue;
    // Kept at 1 or more, as the centres are divided by it.
    const float cell = std::max(root->cellSize, 1.0f);
    std::vector<MeshRenderer*> renderers;
    collect(root->object(), renderers);
    for (MeshRenderer* r : renderers) {
      const Material* material = r->sharedMaterial.get();
      const Mesh* mesh = r->mesh.get();
      // Transparent surfaces are drawn one by one, back to front.
      if (!r->isActiveAndEnabled() || r->staticBatched_ || !material || !mesh ||
          mesh->indices.empty() || material->blend != BlendMode::Opaque)
        continue;
      const Vec3 c = r->worldBounds().center();
      const int layer = r->object().layer();
      // Adding 0.5 before the floor centres cells on multiples of the size: with cell 40, x = 19
      // falls in cell 0 and x = 21 in cell 1. Height plays no part.
      const auto key =
          std::make_tuple(material, layer, static_cast<int>(std::floor(c.x / cell + 0.5f)),
                          static_cast<int>(std::floor(c.z / cell + 0.5f)));
      // The new batch's index is the size before the push; an existing key keeps its old index.
      auto [it, fresh] = index.emplace(key, batches_.size());
      if (fresh) batches_.push_back({r->sharedMaterial, std::make_shared<Mesh>(), layer});
      members_.push_back({Ref<MeshRenderer>(r), it->second, mesh, mesh->version(), material,
                          r->transform().changeCount()});
      r->staticBatched_ = true;
    }
  }
  std::stable_sort(members_.begin(), members_.end(),
                   [](const Member& a, const Member& b) { return a.batch < b.batch; });
  for (std::size_t b = 0; b < batches_.size(); ++b) merge(b);
}

// Refills the existing Mesh object, so holders of its shared pointer see the new content. A batch
// with no members left becomes an empty mesh.
void StaticBatcher::merge(std::size_t b) {
  Mesh& out = *batches_[b].mesh;
  out.vertices.clear();
  out.indices.clear();
  for (const Member& m : members_) {
    if (m.batch != b) continue;
    const MeshRenderer& r = *m.renderer.get();
    const Mat4& world = r.transform().localToWorld();
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    // A mirrored placement turns its triangles over; they are wound back so that all fronts
    // are clockwise, as the batch is drawn.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    // Each mesh's indices count from 0, so they are shifted by the vertices already written. With
    // base 100, triangle (0, 1, 2) becomes 100, 101, 102, or 100, 102, 101 if mirrored.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const MeshVertex& v : m.mesh->vertices)
      out.vertices.push_back(
          {Vec3(world * Vec4(v.position, 1.0f)), glm::normalize(normals * v.normal), v.uv});
    const std::vector<std::uint32_t>& in = m.mesh->indices;
    for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
      out.indices.push_back(base + in[i]);
      out.indices.push_back(base + in[mirrored ? i + 2 : i + 1]);
      out.indices.push_back(base + in[mirrored ? i + 1 : i + 2]);
    }
  }
  out.markChanged();
}

// The order matters: the recorded mesh pointer is read through only once the live renderer is
// known to hold that same mesh.
bool StaticBatcher::unchanged(const Member& m) const {
  const MeshRenderer* r = m.renderer.get();
  return r && r->isActiveAndEnabled() && r->mesh.get() == m.mesh &&
         m.mesh->version() == m.meshVersion && r->sharedMaterial.get() == m.material &&
         r->transform().changeCount() == m.changes &&
         r->object().layer() == batches_[m.batch].layer;
}

void StaticBatcher::validate() {
  std::vector<std::size_t> dirty;
  // Members must be gone before merge() runs, since it takes in every entry left for its batch.
  std::erase_if(members_, [&](const Member& m) {
    if (unchanged(m)) return false;
    if (MeshRenderer* r = m.renderer.get()) r->staticBatched_ = false;
    dirty.push_back(m.batch);
    return true;
  });
  // Several members may leave one batch: 2, 0, 2 becomes 0, 2, so each is merged once. Batches are
  // not erased, which keeps the members' indices valid.
  std::sort(dirty.begin(), dirty.end());
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  for (std::size_t b : dirty) merge(b);
}

}  // namespace cl
