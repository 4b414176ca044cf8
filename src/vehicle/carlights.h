#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace cl {

// The vehicle's lights on the keyboard: brake light on the down arrow, headlights on "1" / off
// on "2", turn signals on the right and left arrows (right wins), the lit signal blinking.
class carlights : public Behaviour {
 public:
  Ref<MeshRenderer> brakelights;
  AssetRef<Material> brakelightON;
  AssetRef<Material> brakelightOFF;
  Ref<MeshRenderer> headlights;
  AssetRef<Material> headlightsON;
  AssetRef<Material> headlightsOFF;
  Ref<MeshRenderer> turnSignalLEFT;
  Ref<MeshRenderer> turnSignalRIGHT;
  AssetRef<Material> turnsignalON;
  AssetRef<Material> turnsignalOFF;
  Ref<Light> spotlightLEFT;
  Ref<Light> spotlightRIGHT;
  bool rightSignalON = false;
  bool leftSignalON = false;

  static void reflect(TypeBuilder<carlights>& t);

  // The blink level at game time `seconds`: 0 to 1 in 0.5 s and back in 0.5 s.
  static float blinkLevel(double seconds);

  void onUpdate() override;

 private:
  // Which material a renderer was last given, so that it is swapped (and its instance made
  // again) only when the picture changes.
  struct Shown {
    const Material* material = nullptr;
    const MeshRenderer* renderer = nullptr;
  };
  static void show(const Ref<MeshRenderer>& renderer, const AssetRef<Material>& material,
                   Shown& shown);
  static void blink(const Ref<MeshRenderer>& renderer, float level);
  void setSpotIntensity(float intensity);

  Shown brake_, head_, left_, right_;
};

}  // namespace cl
