#pragma once

#include <array>
#include <string_view>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/selectable.h"

namespace cl {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
inline constexpr std::array<std::string_view, 4> enumNames(SliderDirection) {
  return {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
}

// A value between minValue and maxValue, moved by pressing and dragging on the slider.
// onValueChanged fires only when the value really changes. The fill rect is stretched from the
// start up to the value and the handle sits at the value (both through their anchors).
// Scene fields: minValue, maxValue, wholeNumbers, value, direction, fillRect, handleRect,
// onValueChanged, and the Selectable ones. Operation: "SetValue" (float).
class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  static void reflect(TypeBuilder<Slider>& t);

  // The value clamped to [minValue, maxValue] (and rounded with wholeNumbers).
  float value() const { return clampValue(value_); }
  // Clamps; fires onValueChanged with the new value only when it differs from the current one.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);

  // Sets the value from a screen point (pixels, bottom-left origin) over the slider's area;
  // used by the event system for presses and drags.
  void setValueFromScreenPoint(Vec2 screenPoint);
  // Places the fill and handle rects for the current value.
  void updateVisuals();

  void onCreate() override;  // the loaded value is clamped, without notifying

 private:
  float clampValue(float v) const;
  float value_ = 0.0f;
};

}  // namespace cl
