#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/material.h"

namespace cl {

// Scrolls texture offsets of its renderer's material by `speed` per second of game time
// (water, arrow strips): `textureName` at `speed`, `textureName2` (when set) twice as fast.
// With `shared` it moves the shared material, so every renderer using it scrolls along.
class TextureScroller : public Behaviour {
 public:
  static void reflect(TypeBuilder<TextureScroller>& t);

  Vec2 speed{0.1f, 0.0f};
  std::string textureName = "_MainTex";
  std::string textureName2;
  bool shared = true;
  Vec2 offset{0.0f};

  void onStart() override;
  void onLateUpdate() override;

 private:
  AssetRef<Material> target();
  AssetRef<Material> material_;
};

}  // namespace cl
