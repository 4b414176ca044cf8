/*
 * Turns the terrain component's fields into shared TerrainData and a flat grid mesh, both made
 * when first needed, and enters the terrain in the RenderWorld while it is enabled.
 */
#include "platform/render/terrain.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/mesh_primitives.h"
#include "platform/render/render_world.h"

namespace cl {

void Terrain::reflect(TypeBuilder<Terrain>& t) {
  t.field("size", &Terrain::size)
      .field("alphamapResolution", &Terrain::alphamapResolution)
      .field("layers", &Terrain::layers)
      .field("weightMap", &Terrain::weightMap);
}

// The fields are read only while no data exists; changing them afterwards does not alter data
// already built. Setting null data makes the next call build from them again.
TerrainData& Terrain::terrainData() {
  if (!data_) {
    data_ = std::make_shared<TerrainData>(size, alphamapResolution, layers);
    data_->setName(object().name() + " TerrainData");
    if (weightMap) data_->setAlphamapsFromTexture(*weightMap);
  }
  return *data_;
}

void Terrain::setTerrainData(std::shared_ptr<TerrainData> data) { data_ = std::move(data); }

std::shared_ptr<TerrainData> Terrain::terrainDataShared() {
  terrainData();
  return data_;
}

std::shared_ptr<Mesh> Terrain::meshShared() {
  // The size comes from the data, not the component's field, because setTerrainData() may have
  // brought in another one.
  Vec3 s = terrainData().size;
  if (!mesh_ || s != meshSize_) {
    // Enough cells for the lights to vary across it, few enough to stay cheap.
    mesh_ = makeGridMesh(32, 32, s.x, s.z);
    meshSize_ = s;
  }
  return mesh_;
}

void Terrain::onCreate() { terrainData(); }

void Terrain::onEnable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->add(this);
}

void Terrain::onDisable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->remove(this);
}

}  // namespace cl
