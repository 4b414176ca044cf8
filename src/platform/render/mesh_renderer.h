#pragma once

#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace cl {

// Draws a mesh with a material at its object's transform.
// `sharedMaterial` (scene field "material") is the asset many renderers share; material()
// gives this renderer its own copy on first use, as the usual engines do, so that changes
// through it touch this renderer only.
class MeshRenderer : public Behaviour {
 public:
  static void reflect(TypeBuilder<MeshRenderer>& t);

  AssetRef<Mesh> mesh;
  AssetRef<Material> sharedMaterial;

  Material* material();  // this renderer's own instance, made from the shared one on first use
  // Shows `m` from now on; a later material() copies it again.
  void setSharedMaterial(AssetRef<Material> m);
  // Shows `m` as this renderer's own material (material() returns it without copying).
  void setMaterial(AssetRef<Material> m);
  bool hasOwnMaterial() const { return ownsMaterial_; }
  const Material* drawnMaterial() const { return sharedMaterial.get(); }

  // World-space box of the mesh, none (empty) when there is no mesh.
  Bounds worldBounds() const;
  // Drawn as part of a merged mesh of static scenery (see StaticBatching), not on its own.
  bool staticBatched() const { return staticBatched_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class StaticBatcher;
  bool staticBatched_ = false;
  bool ownsMaterial_ = false;
  const Material* copiedFrom_ = nullptr;
};

}  // namespace cl
