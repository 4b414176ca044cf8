/*
 * Ties a control to one finger id and reports that finger's position. A free capture looks for a
 * new touch that passes the hit test; a taken one looks up only its own finger, even outside the
 * rect.
 */
#include "platform/packages/vehicle/touch_capture.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace cl {
namespace {

bool pressesOn(Engine& engine, Component& control, Vec2 p) {
  auto* rect = control.object().getComponent<RectTransform>();
  if (!rect || !rect->screenRect().contains(p)) return false;
  UiSystem* ui = engine.subsystem<UiSystem>();
  if (!ui) return true;
  // Only when the control (or something of its own) is on top there.
  Graphic* hit = ui->raycastCached(p);
  // With no graphic at that point, the rect alone decides.
  if (!hit) return true;
  const Transform& t = hit->transform();
  return &t == &control.transform() || t.isChildOf(control.transform());
}

}  // namespace

// `position` is written only when the result is true.
bool TouchCapture::update(Component& control, Vec2& position) {
  Engine& engine = control.engine();
  const Input* input = engine.subsystem<Input>();
  if (!input) {
    finger_ = kNone;
    return false;
  }
  if (finger_ != kNone) {
    const Touch* t = input->findTouch(finger_);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
      finger_ = kNone;
      return false;
    }
    position = t->position;
    return true;
  }
  // Only a touch that has just begun can be taken, so a finger sliding in does not grab the
  // control.
  for (const Touch& t : input->touches())
    if (t.phase == TouchPhase::Began && pressesOn(engine, control, t.position)) {
      finger_ = t.fingerId;
      position = t.position;
      return true;
    }
  return false;
}

}  // namespace cl
