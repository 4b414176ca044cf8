#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/shader_program.h"

namespace cl {

// What a drawn surface needs of its fragment shader. Each combination is its own small program,
// so that a pixel pays only for the textures and lights that reach it: a software rasteriser
// (and a phone's GPU) runs every instruction of a shared shader for every pixel.
struct ShaderKey {
  enum class Kind : std::uint8_t { Unlit, Lit, Terrain };
  static constexpr int kMaxLocalLights = 8;

  Kind kind = Kind::Lit;
  bool mainTexture = false;    // Unlit and Lit: a "_MainTex" to sample
  bool detailTexture = false;  // Unlit and Lit: a "_DetailAlbedoMap" to sample
  int terrainLayers = 0;       // Terrain: 1 to 4
  bool sun = false;            // Lit and Terrain: one directional light in its own fast slot
  int localLights = 0;         // Lit and Terrain: point, spot (or further directional) lights

  // The slots a program has for `lights` local lights: none, or all of them, of which it
  // lights with as many as reach (uLocalCount). Two programs serve every count: each program
  // costs the driver memory and a translation, and most surfaces are reached by none.
  static int localLightSlots(int lights) { return lights > 0 ? kMaxLocalLights : 0; }

  std::uint32_t packed() const;
  bool operator==(const ShaderKey& o) const { return packed() == o.packed(); }
};

// The scene's programs, built when first asked for (or ahead, while a scene loads) and kept for
// the life of the GL context.
class SceneShaders {
 public:
  // Texture units the programs sample from.
  static constexpr int kMainUnit = 0, kDetailUnit = 1, kWeightsUnit = 2, kFirstLayerUnit = 3;

  // None (and `error` set) when the program does not build; the failure is remembered.
  ShaderProgram* get(const ShaderKey& key, std::string& error);
  std::size_t built() const { return programs_.size(); }

 private:
  std::unordered_map<std::uint32_t, std::unique_ptr<ShaderProgram>> programs_;
};

}  // namespace cl
