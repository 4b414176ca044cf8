#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/math.h"

namespace cl {

// An axis-aligned box.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  // The box around this one placed by `m`.
  Bounds transformed(const Mat4& m) const;
};

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Triangles with positions, normals and texture coordinates. Front faces wind clockwise seen
// from outside (left-handed world), as the generated primitives do.
class Mesh : public Asset {
 public:
  static constexpr const char* kAssetKind = "Mesh";

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // The same shape in fewer triangles, drawn in its place where it covers few pixels (the round
  // primitives have one); none draws this mesh at every size.
  std::shared_ptr<Mesh> lowDetail;

  // Call after changing vertices or indices.
  void markChanged();
  std::uint64_t version() const { return version_; }
  const Bounds& bounds() const { return bounds_; }
  std::size_t triangleCount() const { return indices.size() / 3; }

 private:
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace cl
