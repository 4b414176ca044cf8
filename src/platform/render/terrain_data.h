#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/render/texture.h"

namespace cl {

// A block of ground-layer weights: width x height cells, `layers` weights per cell.
// Indexed (x, y, layer) with x along the terrain's width and y along its length.
class AlphaMap {
 public:
  AlphaMap() = default;
  AlphaMap(int width, int height, int layers)
      : width_(width), height_(height), layers_(layers),
        weights_(static_cast<std::size_t>(width) * height * layers, 0.0f) {}
  int width() const { return width_; }
  int height() const { return height_; }
  int layers() const { return layers_; }
  float& operator()(int x, int y, int layer) { return weights_[index(x, y, layer)]; }
  float operator()(int x, int y, int layer) const { return weights_[index(x, y, layer)]; }
  const std::vector<float>& weights() const { return weights_; }

 private:
  std::size_t index(int x, int y, int layer) const {
    return (static_cast<std::size_t>(y) * width_ + x) * layers_ + layer;
  }
  int width_ = 0, height_ = 0, layers_ = 0;
  std::vector<float> weights_;
};

// One ground texture of a terrain, repeated every `tileSize` world units.
struct TerrainLayer {
  static void reflect(TypeBuilder<TerrainLayer>& t);
  AssetRef<Texture> texture;
  Vec2 tileSize{10.0f, 10.0f};
};

// The ground of a terrain: its size, its layers and the weight map that blends them.
class TerrainData : public Asset {
 public:
  static constexpr const char* kAssetKind = "TerrainData";
  static constexpr int kMaxLayers = 4;

  TerrainData() = default;
  TerrainData(Vec3 size, int alphamapResolution, std::vector<TerrainLayer> layers);

  Vec3 size{100.0f, 0.0f, 100.0f};
  std::vector<TerrainLayer>& layers() { return layers_; }
  const std::vector<TerrainLayer>& layers() const { return layers_; }

  int alphamapWidth() const { return width_; }
  int alphamapHeight() const { return height_; }
  int alphamapLayers() const { return static_cast<int>(layers_.size()); }
  // Weights of the block at (x, y) of that size, clipped to the map.
  AlphaMap getAlphamaps(int x, int y, int width, int height) const;
  AlphaMap getAlphamaps() const { return getAlphamaps(0, 0, width_, height_); }
  // Writes the block with its corner at (x, y); cells and layers outside the map are ignored.
  void setAlphamaps(int x, int y, const AlphaMap& weights);
  // Resizes the map; every cell goes to full weight on layer 0.
  void setAlphamapResolution(int resolution);
  // Weights from a picture's red, green, blue and alpha channels for layers 0 to 3.
  void setAlphamapsFromTexture(const Texture& picture);

  std::uint64_t version() const { return version_; }

 private:
  std::vector<TerrainLayer> layers_;
  int width_ = 0, height_ = 0;
  AlphaMap weights_;
  std::uint64_t version_ = 1;
};

}  // namespace cl
