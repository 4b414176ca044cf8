/*
 * Turns collider data into Bullet shapes and the transforms that place them. A Bullet transform
 * holds only rotation and position, so scale goes into the shape's dimensions. makeShape reads the
 * values cached in the Entry, so refreshEntry has to run before it. Sizes are kept above
 * kMinExtent, and a mesh that cannot be used yields null, which the caller must handle.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "platform/engine/data_error.h"
#include "platform/engine/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"

// The Bullet shapes the world builds from the colliders' data, and where they sit.
namespace cl {

// Drops the sign of a mirrored scale and keeps a flattened axis from reaching zero.
Vec3 PhysicsWorld::Impl::scaleOf(const Collider& c) {
  return glm::max(glm::abs(c.transform().lossyScale()), Vec3(kMinExtent));
}

btTransform PhysicsWorld::Impl::colliderFrame(const Collider& c) {
  const Transform& t = c.transform();
  Quat q = t.rotation();
  // The centre uses the signed scale, so mirroring moves it to the other side: center x 1 under
  // scale -2 lands at x -2.
  Vec3 p = t.position() + q * (c.center * t.lossyScale());
  return btTransform(toBt(q), toBt(p));
}

btTransform PhysicsWorld::Impl::bodyFrame(const RigidBody& rb) {
  const Transform& t = rb.transform();
  Quat q = t.rotation();
  // centerOfMass is rotated but not scaled; step() subtracts the same offset when it writes the
  // pose back.
  return btTransform(toBt(q), toBt(t.position() + q * rb.centerOfMass));
}

bool PhysicsWorld::Impl::close(const btTransform& a, const btTransform& b) {
  const float eps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // q and -q are the same rotation, so the sign of the dot product is ignored.
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < eps;
}

// These copies are what sync() compares against to notice changes, so whatever makeShape uses from
// the collider has to be recorded here.
void PhysicsWorld::Impl::refreshEntry(Entry& e) {
  Collider& c = *e.collider;
  e.shape = c.shape();
  e.center = c.center;
  e.friction = c.friction;
  e.bounciness = c.bounciness;
  e.scale = scaleOf(c);
  e.seen = c.transform().changeCount();
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(Entry& e, bool dynamicBody,
                                                                Rec& r) {
  const ColliderShape& s = e.shape;
  const Vec3 sc = e.scale;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = glm::max(glm::abs(s.size) * 0.5f * sc, Vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // The margin shrinks with thin boxes: a smallest half extent of 0.05 gives 0.025 instead of
      // 0.04.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      // A Bullet sphere cannot be stretched, so the largest axis decides.
      float radius = std::max(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}), kMinExtent);
      return std::make_unique<btSphereShape>(radius);
    }
    case ColliderShape::Kind::Capsule: {
      int axis = s.direction;
      if (axis < 0 || axis > 2) {
        logDataError(*e.collider, "direction", std::to_string(axis) + " is not 0, 1 or 2; using 1");
        axis = 1;
      }
      float radial = axis == 0   ? std::max(sc.y, sc.z)
                     : axis == 1 ? std::max(sc.x, sc.z)
                                 : std::max(sc.x, sc.y);
      float radius = std::max(std::abs(s.radius) * radial, kMinExtent);
      // Bullet's length excludes the round caps. Unscaled, height 2 with radius 0.5 leaves 1;
      // height 0.8 would give -0.2 and is cut to 0, a sphere.
      float length = std::max(std::abs(s.height) * sc[axis] - 2.0f * radius, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
      return std::make_unique<btCapsuleShape>(radius, length);
    }
    case ColliderShape::Kind::Mesh:
      return makeMesh(e, dynamicBody, r);
    case ColliderShape::Kind::Plane:
      // The plane passes through the collider's frame, facing its local y axis; scale plays no
      // part.
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
  }
  return nullptr;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeMesh(Entry& e, bool dynamicBody, Rec& r) {
  static const std::vector<Vec3> noVertices;
  static const std::vector<int> noIndices;
  const auto& v = e.shape.vertices ? *e.shape.vertices : noVertices;
  const auto& idx = e.shape.indices ? *e.shape.indices : noIndices;
  if (idx.empty() || idx.size() % 3 != 0) {
    logDataError(*e.collider, "indices",
                 "needs three per triangle, got " + std::to_string(idx.size()));
    return nullptr;
  }
  // Each index is checked up front because the triangle loop below reads the vertices unchecked.
  for (std::size_t i = 0; i < idx.size(); ++i)
    if (idx[i] < 0 || static_cast<std::size_t>(idx[i]) >= v.size()) {
      logDataError(*e.collider, "indices",
                   "index " + std::to_string(idx[i]) + " at " + std::to_string(i) + " is outside " +
                       std::to_string(v.size()) + " vertices");
      return nullptr;
    }
  if (dynamicBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounds update, which is then done once for all points. Vertices that
    // no triangle uses count towards the hull too.
    for (const Vec3& p : v) hull->addPoint(toBt(p * e.scale), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i < idx.size(); i += 3)
    mesh->addTriangle(toBt(v[idx[i]] * e.scale), toBt(v[idx[i + 1]] * e.scale),
                      toBt(v[idx[i + 2]] * e.scale));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  // The shape keeps only a pointer to the mesh, so the record must own the mesh for as long as it
  // uses the shape.
  r.meshes.push_back(std::move(mesh));
  return shape;
}

}  // namespace cl
