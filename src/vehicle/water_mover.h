#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/material.h"

namespace cl {

// Scrolling water. It moves the shared material of its renderer, so every surface using that
// material scrolls along; the detail layer scrolls twice as fast. Disabling puts the
// material's offsets back to zero and keeps its own offset, to go on from there when enabled.
class WaterMover : public Behaviour {
 public:
  int materialIndex = 0;  // kept for the scene data; one material per renderer here
  Vec2 uvAnimationRate{1.0f, 0.0f};
  std::string textureName = "_MainTex";
  std::string textureName2 = "_DetailAlbedoMap";
  AssetRef<Material> Mat;
  Vec2 uvOffset{0.0f, 0.0f};

  static void reflect(TypeBuilder<WaterMover>& t);

  void onStart() override;
  void onLateUpdate() override;
  void onDisable() override;
};

}  // namespace cl
