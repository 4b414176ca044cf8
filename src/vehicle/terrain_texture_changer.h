#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/terrain.h"

namespace cl {

// Gives the terrain the season's ground: in Summer mode layer 1 is merged into layer 0, in
// Winter mode layer 0 into layer 1; free mode keeps both layers as painted.
class TerrainTextureChanger : public Behaviour {
 public:
  Ref<Terrain> terrain;

  static void reflect(TypeBuilder<TerrainTextureChanger>& t);

  // Every cell of layer `from` moves into layer `to` (the larger weight wins), leaving `from`
  // empty. False (and an error line) when the terrain lacks one of the layers.
  bool merge(int from, int to);

  void onStart() override;
};

}  // namespace cl
