/*
 * Stores the blend weights of up to four ground layers on a square grid of cells and lets blocks
 * of them be read, written or filled from a picture. Each change to the weights raises the
 * version, so a holder of an older number can tell that its copy is stale.
 */
#include "platform/render/terrain_data.h"

#include <algorithm>

#include "platform/engine/reflection.h"

namespace cl {

void TerrainLayer::reflect(TypeBuilder<TerrainLayer>& t) {
  t.field("texture", &TerrainLayer::texture).field("tileSize", &TerrainLayer::tileSize);
}

TerrainData::TerrainData(Vec3 sizeIn, int alphamapResolution, std::vector<TerrainLayer> layers)
    : size(sizeIn), layers_(std::move(layers)) {
  // The constructor leaves one to four layers: a default one if none came, and those past the
  // fourth dropped.
  if (layers_.empty()) layers_.resize(1);
  if (static_cast<int>(layers_.size()) > kMaxLayers) layers_.resize(kMaxLayers);
  setAlphamapResolution(alphamapResolution);
}

void TerrainData::setAlphamapResolution(int resolution) {
  width_ = height_ = std::clamp(resolution, 1, 4096);
  weights_ = AlphaMap(width_, height_, alphamapLayers());
  // AlphaMap starts at zero, so only layer 0 needs filling.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) weights_(x, y, 0) = 1.0f;
  ++version_;
}

AlphaMap TerrainData::getAlphamaps(int x, int y, int width, int height) const {
  // The corner is clamped first, so the room left is never negative: on a 64-wide map, x = 60 and
  // width 10 give 4 columns.
  int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  int w = std::clamp(width, 0, width_ - x0), h = std::clamp(height, 0, height_ - y0);
  AlphaMap out(w, h, alphamapLayers());
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      for (int l = 0; l < alphamapLayers(); ++l) out(i, j, l) = weights_(x0 + i, y0 + j, l);
  return out;
}

void TerrainData::setAlphamaps(int x, int y, const AlphaMap& in) {
  const int layers = std::min(in.layers(), alphamapLayers());
  for (int j = 0; j < in.height(); ++j)
    for (int i = 0; i < in.width(); ++i) {
      int tx = x + i, ty = y + j;
      // Tested per cell, so a block may start at a negative corner: with x = -2, its column 2
      // lands on column 0.
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      for (int l = 0; l < layers; ++l) weights_(tx, ty, l) = in(i, j, l);
    }
  ++version_;
}

void TerrainData::setAlphamapsFromTexture(const Texture& picture) {
  if (picture.width() == 0 || picture.height() == 0) return;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Takes one pixel per cell without averaging: for a picture 256 wide and a map of 64, cell 3
      // reads pixel 3 * 256 / 64 = 12.
      Vec4 c = picture.getPixel(x * picture.width() / width_, y * picture.height() / height_);
      for (int l = 0; l < alphamapLayers(); ++l) weights_(x, y, l) = c[l];
    }
  ++version_;
}

}  // namespace cl
