/*
 * Measures content and viewport in one space, that of the content's parent, and derives both the
 * normalized position and the drag limits from the difference in their sizes. Every move ends in
 * the content's setAnchoredPosition(), so its Transform follows at once. An axis on which the
 * content is no larger than the viewport has no room and does not scroll.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace cl {

void ScrollRect::reflect(TypeBuilder<ScrollRect>& t) {
  t.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical);
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return object().getComponent<RectTransform>();
}

bool ScrollRect::bounds(UiRect& contentBounds, UiRect& viewBounds) const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  Transform* parent = c ? c->transform().parent() : nullptr;
  // Without content, a view rect or a parent there is no common space; callers then report zero or
  // leave the content where it is.
  if (!c || !v || !parent) return false;
  // From the fields, so that a position set in code this frame counts.
  Vec2 at{0.0f};
  UiRect r = RectTransform::childRect(RectTransform::rectOf(parent->object()), c->anchorMin, c->anchorMax,
                                      c->pivot, c->anchoredPosition, c->sizeDelta, &at);
  contentBounds = {r.x + at.x, r.y + at.y, r.width, r.height};
  // The usual nesting, with the content directly under the viewport, needs no conversion: the
  // viewport's local space is already the parent's space.
  if (&v->object() == &parent->object()) {
    viewBounds = v->rect();
    return true;
  }
  UiRect vr = v->rect();
  Vec2 lo(1e30f), hi(-1e30f);
  // All four corners are converted, because a rotation between the two spaces can make any of them
  // the extreme one.
  for (Vec2 p : {vr.min(), Vec2(vr.x, vr.y + vr.height), vr.max(), Vec2(vr.x + vr.width, vr.y)}) {
    Vec2 q(parent->inverseTransformPoint(v->transformPoint(Vec3(p, 0.0f))));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  viewBounds = UiRect::fromMinMax(lo, hi);
  return true;
}

Vec2 ScrollRect::normalizedPosition() const {
  UiRect c, v;
  if (!bounds(c, v)) return Vec2(0.0f);
  Vec2 out(0.0f);
  for (int i = 0; i < 2; ++i) {
    float room = c.size()[i] - v.size()[i];
    // A viewport from 0 to 100 over content 300 wide starting at -50 has 200 of room and gives 50
    // / 200 = 0.25.
    if (room > 0.0f) out[i] = (v.min()[i] - c.min()[i]) / room;
  }
  return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  UiRect c, v;
  RectTransform* rt = content.get();
  if (!rt || !bounds(c, v)) return;
  Vec2 pos = rt->anchoredPosition;
  for (int i = 0; i < 2; ++i) {
    float room = c.size()[i] - v.size()[i];
    // The reverse of normalizedPosition(): 0.25 of 200 asks for a min edge at -50, and the
    // distance from the present edge is added to the position. p is not clamped.
    if (room > 0.0f) pos[i] += (v.min()[i] - p[i] * room) - c.min()[i];
  }
  rt->setAnchoredPosition(pos);
}

void ScrollRect::dragBy(Vec2 screenDelta) {
  RectTransform* rt = content.get();
  UiRect c, v;
  if (!rt || !bounds(c, v)) return;
  Transform* parent = rt->transform().parent();
  // Screen pixels to the content parent's units (direction only).
  Vec2 d(parent->inverseTransformDirection(Vec3(screenDelta, 0.0f)) / glm::max(parent->lossyScale(), Vec3(1e-6f)));
  const bool allowed[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    float room = c.size()[i] - v.size()[i];
    if (!allowed[i] || room <= 0.0f) {
      d[i] = 0.0f;
      continue;
    }
    // Keep the content covering the viewport: its min edge between view.max - size and view.min.
    float lo = v.max()[i] - c.size()[i];
    float hi = v.min()[i];
    float now = c.min()[i];
    // With limits -200 and 0, an edge at -50 dragged by 80 stops at 0, so d becomes 50. Widening
    // the limits to include now keeps content that code placed outside them, say at 20, from
    // snapping back: it can be dragged inward but no further out.
    d[i] = std::clamp(now + d[i], std::min(lo, now), std::max(hi, now)) - now;
  }
  rt->setAnchoredPosition(rt->anchoredPosition + d);
}

}  // namespace cl
