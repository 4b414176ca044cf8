/*
 * Holds a value within two bounds and converts between it, a 0 to 1 fraction, anchor positions and
 * screen points. Pointer input goes through setValueFromScreenPoint() and setNormalizedValue() to
 * setValue(), which stores, redraws and then notifies. The visuals are written as anchor fields,
 * so the rects move at the next layout.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace cl {

void Slider::reflect(TypeBuilder<Slider>& t) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .method("SetValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
  // The bounds may be given in either order, but std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp unchanged, so it becomes the lower bound.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v) {
  float next = clampValue(v);
  // Compared after clamping and rounding: with wholeNumbers, a drag from 3.1 to 3.3 stays at 3 and
  // fires nothing.
  if (next == value()) return;
  value_ = next;
  updateVisuals();
  onValueChanged.invoke(next);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  // Reversed bounds work too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6. Equal bounds are
  // caught above, as they would divide by zero.
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
  if (std::isnan(n)) return;
  setValue(minValue + std::clamp(n, 0.0f, 1.0f) * (maxValue - minValue));
}

namespace {
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int axisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
}  // namespace

void Slider::updateVisuals() {
  const int axis = axisOf(direction);
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // At n = 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed; the other axis
    // stays fully stretched.
    if (reversed(direction))
      lo[axis] = 1.0f - n;
    else
      hi[axis] = n;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // Both anchors meet at the value, so the handle's length along the axis comes from its
    // sizeDelta alone.
    lo[axis] = hi[axis] = reversed(direction) ? 1.0f - n : n;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::setValueFromScreenPoint(Vec2 screenPoint) {
  // The area the fill or the handle moves in; the slider's own rect without them.
  const SceneObject* area = &object();
  // Anchors are fractions of the parent's rect, so the pointer has to be measured in that same
  // rect for the handle to land under it.
  if (RectTransform* r = fillRect.get(); r && r->transform().parent())
    area = &r->transform().parent()->object();
  else if (RectTransform* h = handleRect.get(); h && h->transform().parent())
    area = &h->transform().parent()->object();
  UiRect rect = RectTransform::rectOf(*area);
  Vec2 local(area->transform().inverseTransformPoint(Vec3(screenPoint, 0.0f)));
  const int axis = axisOf(direction);
  // An area with no extent gives no fraction; the value stays as it is.
  if (rect.size()[axis] <= 0.0f) return;
  float n = std::clamp((local[axis] - rect.min()[axis]) / rect.size()[axis], 0.0f, 1.0f);
  // Mirrors updateVisuals(): a point 0.2 along a RightToLeft slider means 0.8.
  if (reversed(direction)) n = 1.0f - n;
  setNormalizedValue(n);
}

void Slider::onCreate() {
  value_ = clampValue(value_);
  updateVisuals();
}

}  // namespace cl
