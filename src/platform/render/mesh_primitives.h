#pragma once

#include <memory>

#include "platform/render/mesh.h"

namespace cl {

class Assets;

// Generated meshes, sized like the usual engines' primitives:
//   Box 1 x 1 x 1; Sphere diameter 1; Cylinder diameter 1, height 2 (along y);
//   Capsule diameter 1, height 2; Plane 10 x 10 in x/z facing +y; Quad 1 x 1 in x/y facing -z.
// All are centred on the origin.
std::shared_ptr<Mesh> makeBoxMesh();
std::shared_ptr<Mesh> makeSphereMesh(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> makeCylinderMesh(int segments = 24);
std::shared_ptr<Mesh> makeCapsuleMesh(int segments = 24, int rings = 8);
std::shared_ptr<Mesh> makePlaneMesh(int cells = 10);
std::shared_ptr<Mesh> makeQuadMesh();
// A flat grid of `cellsX` x `cellsZ` cells covering [0, sizeX] x [0, sizeZ] at y = 0.
std::shared_ptr<Mesh> makeGridMesh(int cellsX, int cellsZ, float sizeX, float sizeZ);

// Registers "Box", "Sphere", "Cylinder", "Capsule", "Plane" and "Quad".
void addPrimitiveMeshes(Assets& assets);

}  // namespace cl
