#pragma once

#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/mesh.h"
#include "platform/render/terrain_data.h"

namespace cl {

// Flat ground from its object's position over size.x by size.z, blending up to four texture
// layers by a weight map. Scene fields describe the data it builds when created: `layers`,
// `alphamapResolution` and an optional `weightMap` picture (red = layer 0, green = layer 1...).
class Terrain : public Behaviour {
 public:
  static void reflect(TypeBuilder<Terrain>& t);

  Vec3 size{100.0f, 0.0f, 100.0f};
  int alphamapResolution = 64;
  std::vector<TerrainLayer> layers;
  AssetRef<Texture> weightMap;

  TerrainData& terrainData();
  void setTerrainData(std::shared_ptr<TerrainData> data);
  std::shared_ptr<TerrainData> terrainDataShared();
  // The grid drawn for it, rebuilt when the data's size changes.
  std::shared_ptr<Mesh> meshShared();

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<TerrainData> data_;
  std::shared_ptr<Mesh> mesh_;
  Vec3 meshSize_{0.0f};
};

}  // namespace cl
