#pragma once

#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

enum class LightType { Directional, Point, Spot };
inline constexpr std::string_view kLightTypeNames[] = {"Directional", "Point", "Spot"};
inline const auto& enumNames(LightType) { return kLightTypeNames; }

// A light shining along its object's forward (+z) axis. Spot lights light a cone of
// `spotAngle` degrees (full angle); point and spot lights fade out at `range`. The scene field
// for `type` is "lightType", since "type" names the component.
class Light : public Behaviour {
 public:
  static void reflect(TypeBuilder<Light>& t);

  LightType type = LightType::Directional;
  Vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace cl
