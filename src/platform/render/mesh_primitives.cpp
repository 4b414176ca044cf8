/*
 * Generates the primitive meshes and registers them by name. A maker appends vertices with their
 * normals, joins them by indices in either winding and passes the mesh to finish, which turns the
 * triangles to agree with the normals and refreshes bounds and version. Indices count from the
 * start of the whole mesh, so a part added after others must offset its own by the vertex count at
 * that moment.
 */
#include "platform/render/mesh_primitives.h"

#include <cmath>

#include "platform/engine/assets.h"

namespace cl {
namespace {

constexpr float kPi = 3.14159265358979f;

// Makes every triangle wind clockwise seen from the side its vertex normals point to, so the
// generators only have to get positions and normals right.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m) {
  auto& v = m->vertices;
  auto& idx = m->indices;
  // Normals are summed over the three corners so that curved surfaces are judged by their average
  // direction. Swapping two indices reverses the winding; a triangle with no area gives 0 and
  // stays as it is.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vec3& a = v[idx[i]].position;
    const Vec3& b = v[idx[i + 1]].position;
    const Vec3& c = v[idx[i + 2]].position;
    Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(idx[i + 1], idx[i + 2]);
  }
  // Bounds are computed only here, so a maker that moves vertices afterwards must call markChanged
  // again.
  m->markChanged();
  return m;
}

// Splits a four-cornered face along a-c. The corners must follow its outline, in either direction,
// since finish settles the winding.
void quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A latitude/longitude band between two heights of a sphere of radius r, shifted along y.
void sphereBand(Mesh& m, int segments, float lat0, float lat1, int steps, float r, float yShift,
                float v0, float v1) {
  // The capsule adds several bands to one mesh, so indices start after what is already there. Both
  // `steps` and `segments` are divided by and must be at least 1.
  std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    float lat = lat0 + (lat1 - lat0) * t;
    // The last column repeats the first position with u = 1 instead of 0, so the texture does not
    // run backwards across the seam: 24 segments make 25 vertices per row.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2.0f * kPi * s / segments;
      Vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
      m.vertices.push_back({n * r + Vec3(0, yShift, 0), n,
                            Vec2(static_cast<float>(s) / segments, v0 + (v1 - v0) * t)});
    }
  }
  const std::uint32_t row = segments + 1;
  for (int i = 0; i < steps; ++i)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = base + i * row + s;
      quad(m, a, a + 1, a + row + 1, a + row);
    }
}

}  // namespace

std::shared_ptr<Mesh> makeBoxMesh() {
  auto m = std::make_shared<Mesh>();
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
    Vec3 w = glm::cross(n, u);
    // Each face has four vertices of its own, 24 in all, because a corner needs a different normal
    // on each of its three faces.
    std::uint32_t base = static_cast<std::uint32_t>(m->vertices.size());
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vec2& c : corners)
      m->vertices.push_back({n * 0.5f + u * (c.x - 0.5f) + w * (c.y - 0.5f), n, c});
    quad(*m, base, base + 1, base + 2, base + 3);
  }
  return finish(m);
}

std::shared_ptr<Mesh> makeSphereMesh(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  sphereBand(*m, segments, -kPi / 2, kPi / 2, rings, 0.5f, 0.0f, 0.0f, 1.0f);
  return finish(m);
}

std::shared_ptr<Mesh> makeCylinderMesh(int segments) {
  auto m = std::make_shared<Mesh>();
  std::uint32_t base = 0;
  for (int s = 0; s <= segments; ++s) {
    float lon = 2.0f * kPi * s / segments;
    Vec3 n(std::sin(lon), 0, std::cos(lon));
    float u = static_cast<float>(s) / segments;
    // Bottom and top vertices alternate: column s has its bottom at 2s and its top at 2s + 1,
    // which the side loop below relies on.
    m->vertices.push_back({n * 0.5f + Vec3(0, -1, 0), n, Vec2(u, 0)});
    m->vertices.push_back({n * 0.5f + Vec3(0, 1, 0), n, Vec2(u, 1)});
  }
  for (int s = 0; s < segments; ++s) {
    std::uint32_t a = base + s * 2;
    quad(*m, a, a + 2, a + 3, a + 1);
  }
  // The caps repeat the rim with normals along y, which keeps the edge sharp. With 24 segments the
  // sides use vertices 0 to 49, so the first cap has its centre at 50 and its rim at 51 to 75; its
  // last triangle is 50, 74, 75.
  for (float y : {-1.0f, 1.0f}) {
    Vec3 n(0, y, 0);
    std::uint32_t centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back({Vec3(0, y, 0), n, Vec2(0.5f)});
    for (int s = 0; s <= segments; ++s) {
      float lon = 2.0f * kPi * s / segments;
      Vec2 d(std::sin(lon), std::cos(lon));
      m->vertices.push_back({Vec3(d.x * 0.5f, y, d.y * 0.5f), n, d * 0.5f + Vec2(0.5f)});
    }
    for (int s = 0; s < segments; ++s)
      m->indices.insert(m->indices.end(), {centre, centre + 1 + s, centre + 2 + s});
  }
  return finish(m);
}

std::shared_ptr<Mesh> makeCapsuleMesh(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  // Half spheres of radius 0.5 centred at y = -0.5 and 0.5 reach -1 and 1. Texture v gives each a
  // quarter and the straight part the half between, so the limits passed here must meet those
  // below.
  sphereBand(*m, segments, -kPi / 2, 0.0f, rings, 0.5f, -0.5f, 0.0f, 0.25f);
  sphereBand(*m, segments, 0.0f, 0.0f, 1, 0.5f, -0.5f, 0.25f, 0.25f);  // seam row, no area
  // The straight part between the two half spheres.
  std::uint32_t base = static_cast<std::uint32_t>(m->vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float lon = 2.0f * kPi * s / segments;
    Vec3 n(std::sin(lon), 0, std::cos(lon));
    float u = static_cast<float>(s) / segments;
    m->vertices.push_back({n * 0.5f + Vec3(0, -0.5f, 0), n, Vec2(u, 0.25f)});
    m->vertices.push_back({n * 0.5f + Vec3(0, 0.5f, 0), n, Vec2(u, 0.75f)});
  }
  for (int s = 0; s < segments; ++s) {
    std::uint32_t a = base + s * 2;
    quad(*m, a, a + 2, a + 3, a + 1);
  }
  sphereBand(*m, segments, 0.0f, kPi / 2, rings, 0.5f, 0.5f, 0.75f, 1.0f);
  return finish(m);
}

std::shared_ptr<Mesh> makeGridMesh(int cellsX, int cellsZ, float sizeX, float sizeZ) {
  auto m = std::make_shared<Mesh>();
  // At least one cell each way, since the counts are divisors below.
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      Vec2 uv(static_cast<float>(x) / cellsX, static_cast<float>(z) / cellsZ);
      m->vertices.push_back({Vec3(uv.x * sizeX, 0, uv.y * sizeZ), Vec3(0, 1, 0), uv});
    }
  const std::uint32_t row = cellsX + 1;
  for (int z = 0; z < cellsZ; ++z)
    for (int x = 0; x < cellsX; ++x) {
      // With 10 cells along x a row has 11 vertices, so cell x = 3, z = 2 has corners 25, 26, 37
      // and 36.
      std::uint32_t a = z * row + x;
      quad(*m, a, a + 1, a + row + 1, a + row);
    }
  return finish(m);
}

std::shared_ptr<Mesh> makePlaneMesh(int cells) {
  auto m = makeGridMesh(cells, cells, 10.0f, 10.0f);
  // The grid covers 0 to 10; this centres it on the origin, which makes the bounds from
  // makeGridMesh outdated until markChanged runs.
  for (MeshVertex& v : m->vertices) v.position -= Vec3(5.0f, 0.0f, 5.0f);
  m->markChanged();
  return m;
}

std::shared_ptr<Mesh> makeQuadMesh() {
  auto m = std::make_shared<Mesh>();
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Vec2& c : corners)
    m->vertices.push_back({Vec3(c.x - 0.5f, c.y - 0.5f, 0), Vec3(0, 0, -1), c});
  // This order turns from +x to +y and so faces +z, against the normals; finish flips both
  // triangles.
  quad(*m, 0, 1, 2, 3);
  return finish(m);
}

void addPrimitiveMeshes(Assets& assets) {
  // Far away a tree's leaves or a wheel show as a few pixels: a fifth of the triangles serve.
  auto round = [](std::shared_ptr<Mesh> full, std::shared_ptr<Mesh> low) {
    // The coarse mesh gets no name of its own and is reached only through lowDetail. For the
    // sphere it has 140 triangles against 768.
    full->lowDetail = std::move(low);
    return full;
  };
  assets.add(Mesh::kAssetKind, "Box", makeBoxMesh());
  assets.add(Mesh::kAssetKind, "Sphere", round(makeSphereMesh(), makeSphereMesh(10, 7)));
  assets.add(Mesh::kAssetKind, "Cylinder", round(makeCylinderMesh(), makeCylinderMesh(10)));
  assets.add(Mesh::kAssetKind, "Capsule", round(makeCapsuleMesh(), makeCapsuleMesh(10, 4)));
  assets.add(Mesh::kAssetKind, "Plane", makePlaneMesh());
  assets.add(Mesh::kAssetKind, "Quad", makeQuadMesh());
}

}  // namespace cl
