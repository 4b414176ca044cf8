#include "platform/render/mesh.h"

#include <cmath>

namespace cl {

Bounds Bounds::transformed(const Mat4& m) const {
  // Centre and extents through the matrix: the extents take the absolute value of each axis.
  Vec3 c = Vec3(m * Vec4(center(), 1.0f));
  Vec3 e = extents();
  Vec3 r(0.0f);
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) r[row] += std::abs(m[col][row]) * e[col];
  return Bounds{c - r, c + r};
}

void Mesh::markChanged() {
  ++version_;
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  bounds_.min = bounds_.max = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

}  // namespace cl
