#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace cl {

// A triangle mesh: three indices per triangle into `vertices`. Static and kinematic bodies use
// the triangles as given; under a dynamic body the mesh stands in as its convex hull.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  // Replaces the mesh; the world rebuilds the shape before the next step.
  void setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);

  ColliderShape shape() const override;
  static void reflect(TypeBuilder<MeshCollider>& t);

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace cl
