#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Marks its object's subtree as scenery that stays put (roads, ground, buildings): when a
// scene loads, the renderer merges the mesh renderers below it into a few world-space meshes,
// one per material, layer and square cell of `cellSize` metres, each drawn in one go. A renderer
// that later changes (hidden, moved, given another mesh or material) leaves its merged mesh,
// which is made again without it, and is drawn on its own from then on.
class StaticBatching : public Behaviour {
 public:
  float cellSize = 40.0f;

  static void reflect(TypeBuilder<StaticBatching>& t);
};

}  // namespace cl
