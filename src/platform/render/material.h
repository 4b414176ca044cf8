#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/json_fwd.h"
#include "platform/engine/math.h"
#include "platform/render/texture.h"

namespace cl {

class Engine;

enum class ShadingModel { Lit, Unlit };
enum class BlendMode { Opaque, Transparent };
inline constexpr std::string_view kShadingModelNames[] = {"Lit", "Unlit"};
inline constexpr std::string_view kBlendModeNames[] = {"Opaque", "Transparent"};
inline const auto& enumNames(ShadingModel) {
  return kShadingModelNames;
}
inline const auto& enumNames(BlendMode) {
  return kBlendModeNames;
}

// A texture slot of a material: the texture and where it sits on the mesh.
struct TextureSlot {
  AssetRef<Texture> texture;
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};
};

// Surface look shared by renderers. Properties are named like the usual shader properties:
// colours "_Color" (base) and "_EmissionColor", textures "_MainTex" and "_DetailAlbedoMap"
// (multiplied over the main one). Other names are kept but not drawn.
// File form, assets/materials/<name>.json:
//   {"shading": "Lit"|"Unlit", "blend": "Opaque"|"Transparent",
//    "colors": {"_Color": [r,g,b,a], "_EmissionColor": [r,g,b,a]},
//    "textures": {"_MainTex": {"texture": NAME, "offset": [u,v], "scale": [u,v]}}}
class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "Material";
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kEmissionColor = "_EmissionColor";
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kDetailTex = "_DetailAlbedoMap";

  Material() = default;
  explicit Material(Vec4 colour) { setColor(colour); }
  std::shared_ptr<Material> clone() const;  // a copy for one renderer, named "<name> (Instance)"

  Vec4 color() const { return getColor(kColor); }
  void setColor(Vec4 colour) { setColor(kColor, colour); }
  Vec4 getColor(const std::string& property) const;  // white for "_Color", else black when unset
  void setColor(const std::string& property, Vec4 colour);
  bool hasProperty(const std::string& property) const;

  Texture* mainTexture() const { return getTexture(kMainTex); }
  void setMainTexture(AssetRef<Texture> t) { setTexture(kMainTex, std::move(t)); }
  Texture* getTexture(const std::string& property) const;
  void setTexture(const std::string& property, AssetRef<Texture> texture);
  Vec2 getTextureOffset(const std::string& property) const;
  void setTextureOffset(const std::string& property, Vec2 offset);
  Vec2 getTextureScale(const std::string& property) const;
  void setTextureScale(const std::string& property, Vec2 scale);
  Vec2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
  void setMainTextureOffset(Vec2 offset) { setTextureOffset(kMainTex, offset); }
  const TextureSlot* slot(const std::string& property) const;
  // Moves with every change of a colour or a texture slot (not of the public fields below).
  std::uint64_t version() const { return version_; }

  ShadingModel shading = ShadingModel::Lit;
  BlendMode blend = BlendMode::Opaque;
  int renderQueue = 0;  // draw order among materials of the same blend mode

  // Reads the file form above; problems are appended to `errors` (file, key, name) and the
  // rest of the material still loads.
  static std::shared_ptr<Material> fromJson(const Json& j, Assets& assets, const std::string& file,
                                            std::vector<std::string>& errors);

 private:
  std::map<std::string, Vec4> colors_;
  std::map<std::string, TextureSlot> textures_;
  std::uint64_t version_ = 0;
};

}  // namespace cl
