#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace cl {

class Engine;
class MeshRenderer;

// The merged meshes of the StaticBatching subtrees of the loaded scene (see StaticBatching).
class StaticBatcher {
 public:
  struct Batch {
    AssetRef<Material> material;
    std::shared_ptr<Mesh> mesh;  // in world space, fronts clockwise
    int layer = 0;
  };

  // Merges the enabled renderers below every StaticBatching of the scene; forgets the last
  // scene's batches.
  void build(Engine& engine);
  // Takes out of their batches the renderers that changed since they were merged, and makes
  // those batches again.
  void validate();
  const std::vector<Batch>& batches() const { return batches_; }
  std::size_t memberCount() const { return members_.size(); }

 private:
  struct Member {
    Ref<MeshRenderer> renderer;
    std::size_t batch;
    const Mesh* mesh;
    std::uint64_t meshVersion;
    const Material* material;
    std::uint64_t changes;  // of its Transform
  };
  void merge(std::size_t batch);
  bool unchanged(const Member& m) const;

  std::vector<Batch> batches_;
  std::vector<Member> members_;  // grouped by batch
};

}  // namespace cl
