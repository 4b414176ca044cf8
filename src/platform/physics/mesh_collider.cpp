/*
 * Hands its vertex and index lists to the physics code as pointers, not copies, with a revision
 * that only setMesh raises, so editing the lists in place leaves the revision unchanged.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/engine/reflection.h"

namespace cl {

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  t.field("vertices", &MeshCollider::vertices).field("indices", &MeshCollider::indices);
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  ++revision_;
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.vertices = &vertices;
  s.indices = &indices;
  s.meshRevision = revision_;
  return s;
}

}  // namespace cl
