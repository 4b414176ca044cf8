/*
 * Turns a camera's fields and its object's placement into view and projection matrices, and maps
 * world points to viewport and screen positions through them. Pixel sizes come from the target
 * texture, or from the Renderer without one, scaled by rect. While enabled, the camera is listed
 * in the RenderWorld, where main() looks first.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace cl {

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("rect", &Camera::rect)
      .field("cullingMask", &Camera::cullingMask)
      .field("targetTexture", &Camera::targetTexture)
      .field("frameInterval", &Camera::frameInterval);
}

Camera* Camera::main(Engine& engine) {
  std::vector<Camera*> all;
  if (RenderWorld* w = RenderWorld::of(engine))
    all = w->cameras();
  else
    all = engine.findObjectsOfType<Camera>();
  Camera* first = nullptr;
  for (Camera* c : all) {
    if (!c->isActiveAndEnabled()) continue;
    // The tag wins wherever its camera stands in the list, so the loop goes on after finding
    // `first`.
    if (c->object().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  int w = targetTexture ? targetTexture->width() : 0;
  if (!targetTexture) {
    Renderer* r = engine().subsystem<Renderer>();
    w = r ? r->screenWidth() : 1;
  }
  // At least 1, so aspect() cannot divide by zero. Half of an 801-pixel screen gives 400.5 + 0.5 =
  // 401.
  return std::max(1, static_cast<int>(w * rect.z + 0.5f));
}

int Camera::pixelHeight() const {
  int h = targetTexture ? targetTexture->height() : 0;
  if (!targetTexture) {
    Renderer* r = engine().subsystem<Renderer>();
    h = r ? r->screenHeight() : 1;
  }
  return std::max(1, static_cast<int>(h * rect.w + 0.5f));
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::viewMatrix() const {
  // The world is left-handed with +z forward; GL looks down -z, so the view flips z.
  // Scale does not belong in a view.
  Mat4 placement =
      glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The inverse applies first, then the flip: a point 5 units ahead ends at z = -5.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(placement);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // Near stays above zero and far beyond near, so the depth range is never empty: 0 and 0 become
  // 0.0001 and 0.0011.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
  }
  float fov = glm::clamp(fieldOfView, 1e-2f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect, n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec4 eye = viewMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * eye;
  // In perspective a point in the camera's own plane has w = 0; it maps to the viewport centre
  // instead of dividing by zero.
  if (clip.w == 0.0f) return Vec3(0.5f, 0.5f, -eye.z);
  Vec3 ndc = Vec3(clip) / clip.w;
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 v = worldToViewportPoint(world);
  // Dividing by the rect fraction recovers the full width: 400 pixels at 0.5 give 800.
  float fullW = static_cast<float>(pixelWidth()) / std::max(rect.z, 1e-6f);
  float fullH = static_cast<float>(pixelHeight()) / std::max(rect.w, 1e-6f);
  return Vec3((rect.x + v.x * rect.z) * fullW, (rect.y + v.y * rect.w) * fullH, v.z);
}

void Camera::onEnable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->add(this);
}

void Camera::onDisable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->remove(this);
}

}  // namespace cl
