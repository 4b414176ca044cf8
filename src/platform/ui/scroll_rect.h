#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/ui_rect.h"

namespace cl {

class RectTransform;

// A view over a larger content rect, moved by dragging. A drag starts once the pointer has moved
// more than UiSystem::kDragThreshold pixels from where it was pressed; a button under the press
// then gets no click. While dragging, the content stays inside the viewport (clamped movement,
// no inertia). Setting the content's anchoredPosition in code is never clamped.
// The viewport defaults to this object's rect; put a RectMask on it to clip the content.
class ScrollRect : public Behaviour {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;

  static void reflect(TypeBuilder<ScrollRect>& t);

  RectTransform* viewRect() const;  // the viewport, or this object's rect
  // 0 when the content's left (bottom) edge is at the viewport's, 1 at the other end.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }

  // Moves the content by a screen-pixel delta along the allowed axes, kept inside the viewport.
  void dragBy(Vec2 screenDelta);

 private:
  // Content and viewport bounds in the content's parent space.
  bool bounds(UiRect& contentBounds, UiRect& viewBounds) const;
};

}  // namespace cl
