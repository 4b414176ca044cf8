/*
 * Turns the screen size into a scale factor and a rect in canvas units, and keeps the canvas
 * entered with UiSystem while it is enabled. scaleFactor() and size() read the screen anew on each
 * call and both go through scaleFor, so they agree. Without a UiSystem they assume 1280x720.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui_system.h"

namespace cl {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder);
}

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
  // The negated comparisons also catch NaN, so an unusable size gives scale 1 instead of reaching
  // the logarithms.
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f)) return 1.0f;
  float m = std::clamp(std::isfinite(match) ? match : 0.5f, 0.0f, 1.0f);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // Blending logarithms averages the ratios geometrically: 2560x720 against 1280x720 gives logs 1
  // and 0, so match 0.5 yields 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
  UiSystem* ui = engine().subsystem<UiSystem>();
  return scaleFor(ui ? ui->screenSize() : Vec2(1280.0f, 720.0f), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  UiSystem* ui = engine().subsystem<UiSystem>();
  Vec2 screen = ui ? ui->screenSize() : Vec2(1280.0f, 720.0f);
  return screen / scaleFor(screen, referenceResolution, matchWidthOrHeight);
}

UiRect Canvas::rect() const {
  Vec2 s = size();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->object().getComponent<Canvas>()) return false;
  return true;
}

void Canvas::onEnable() {
  if (UiSystem* ui = engine().subsystem<UiSystem>()) ui->addCanvas(this);
}

void Canvas::onDisable() {
  if (UiSystem* ui = engine().subsystem<UiSystem>()) ui->removeCanvas(this);
}

}  // namespace cl
