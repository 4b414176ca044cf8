/*
 * Repaints the terrain once at start by folding one texture layer into another: summer play moves
 * layer 1 into layer 0, winter play does the reverse, and other modes change nothing.
 */
#include "vehicle/terrain_texture_changer.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "state/play_mode.h"

namespace cl {

void TerrainTextureChanger::reflect(TypeBuilder<TerrainTextureChanger>& t) {
  t.field("terrain", &TerrainTextureChanger::terrain);
}

bool TerrainTextureChanger::merge(int from, int to) {
  Terrain* t = terrain.get();
  if (!t) {
    log().error("TerrainTextureChanger " + object().path() + ": no terrain");
    return false;
  }
  TerrainData& data = t->terrainData();
  AlphaMap weights = data.getAlphamaps();
  int layers = weights.layers();
  if (from < 0 || to < 0 || from >= layers || to >= layers) {
    log().error("TerrainTextureChanger " + object().path() + ": the terrain has " +
                std::to_string(layers) + " layers; layers 0 and 1 are needed");
    return false;
  }
  for (int x = 0; x < weights.width(); ++x)
    for (int y = 0; y < weights.height(); ++y) {
      // The larger weight wins, so 0.3 in from and 0.7 in to become 0 and 0.7. The two indices
      // must differ, or the next line would clear the merged weight.
      weights(x, y, to) = std::max(weights(x, y, from), weights(x, y, to));
      weights(x, y, from) = 0.0f;
    }
  data.setAlphamaps(0, 0, weights);
  return true;
}

void TerrainTextureChanger::onStart() {
  const int mode = PlayMode::DecisionValue;
  if (mode == PlayMode::kSummer)
    merge(1, 0);
  else if (mode == PlayMode::kWinter)
    merge(0, 1);
}

}  // namespace cl
