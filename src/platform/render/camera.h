#pragma once

#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/render/render_texture.h"

namespace cl {

class Engine;

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };
inline constexpr std::string_view kCameraClearNames[] = {"Skybox", "SolidColor", "Depth",
                                                         "Nothing"};
inline const auto& enumNames(CameraClear) {
  return kCameraClearNames;
}

// Looks along its object's forward (+z) axis. Cameras draw in order of `depth` (lowest first);
// those with a target texture draw into it before the screen cameras of the same frame.
class Camera : public Behaviour {
 public:
  static void reflect(TypeBuilder<Camera>& t);

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;      // half the view height in world units
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport x, y, width, height as fractions, from bottom left
  int cullingMask = -1;               // layers drawn: bit n for layer n
  AssetRef<RenderTexture> targetTexture;
  // A camera drawing into a texture redraws it every this many frames (a map need not follow
  // every frame); the texture keeps its last picture in between.
  int frameInterval = 1;

  // The enabled camera tagged "MainCamera", else the first enabled camera; none if there is none.
  static Camera* main(Engine& engine);

  // Size in pixels of what it draws into (its viewport on the screen or on the target texture).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World to camera space, in GL's convention (looking down -z).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
  // x, y in [0, 1] from the bottom left of the viewport, z the distance in front of the camera.
  Vec3 worldToViewportPoint(Vec3 world) const;
  // Pixels from the bottom left of the screen (or target texture), z the distance.
  Vec3 worldToScreenPoint(Vec3 world) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace cl
