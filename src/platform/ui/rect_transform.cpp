/*
 * Computes UI rectangles from anchors, pivot and size, and keeps each Transform's local position
 * in step with them. rect() climbs the parents through rectOf() until it meets a root canvas or
 * runs out of parents, while applyLayout() writes the pivot's place into the Transform and
 * remembers it. Sizes therefore follow the fields at once, but corners and point conversions go
 * through the Transform and follow only after a layout or one of the setters.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace cl {

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

UiRect RectTransform::childRect(const UiRect& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 anchoredPosition,
                                Vec2 sizeDelta, Vec2* pivotInParent) {
  // Example: in a parent {-100, -50, 200, 100}, anchors (0, 0) to (1, 1) with sizeDelta (-20, -20)
  // and a centred pivot give lo (-100, -50), hi (100, 50), the rect {-90, -40, 180, 80} and a
  // pivot at (0, 0).
  Vec2 lo = parent.min() + aMin * parent.size();
  Vec2 hi = parent.min() + aMax * parent.size();
  Vec2 size = hi - lo + sizeDelta;
  // The pivot is taken between the anchors, not within the final size, so sizeDelta grows the rect
  // around its pivot without moving it.
  if (pivotInParent) *pivotInParent = lo + (hi - lo) * pivot + anchoredPosition;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {
// The fallback for an object with no parent: the screen centred on the origin, or 1280 by 720 when
// there is no UiSystem.
UiRect screenRectOf(const SceneObject& o) {
  UiSystem* ui = o.engine().subsystem<UiSystem>();
  Vec2 s = ui ? ui->screenSize() : Vec2(1280.0f, 720.0f);
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

UiRect parentRectOf(const SceneObject& o) {
  Transform* p = o.transform().parent();
  return p ? RectTransform::rectOf(p->object()) : screenRectOf(o);
}
}  // namespace

UiRect RectTransform::rectOf(const SceneObject& o) {
  if (Canvas* c = o.getComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
  if (RectTransform* rt = o.getComponent<RectTransform>()) return rt->rect();
  return parentRectOf(o);  // no rect of its own: it stretches over its parent
}

UiRect RectTransform::rect() const {
  // A root canvas takes its rect from the Canvas; its own anchor fields are not used.
  if (Canvas* c = object().getComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
  return childRect(parentRectOf(object()), anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, nullptr);
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
  UiRect r = rect();
  const Mat4& m = transform().localToWorld();
  auto at = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0.0f, 1.0f)); };
  Vec2 lo = r.min(), hi = r.max();
  return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

UiRect RectTransform::screenRect() const {
  auto c = worldCorners();
  Vec2 lo = c[0], hi = c[0];
  for (Vec2 p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect::fromMinMax(lo, hi);
}

void RectTransform::applyLayout(const UiRect& parentRect) {
  // Someone moved the Transform since the last layout: keep that move.
  Vec3 lp = transform().localPosition();
  // If the last layout wrote x = 10 and x is now 15, anchoredPosition gains 5 and the position
  // computed below comes out at 15 instead of undoing the move. written_ keeps the starting
  // position from counting as a move on the first layout.
  if (written_ && (lp.x != lastWritten_.x || lp.y != lastWritten_.y))
    anchoredPosition += Vec2(lp.x, lp.y) - lastWritten_;
  Vec2 at{0.0f};
  childRect(parentRect, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, &at);
  // Written only when it differs, and with z carried over, since layout decides x and y alone.
  if (lp.x != at.x || lp.y != at.y) transform().setLocalPosition(Vec3(at, lp.z));
  lastWritten_ = at;
  written_ = true;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  UiRect parent = parentRectOf(object());
  applyLayout(parent);  // takes in any pending Transform move first
  // Assigned between the two passes: set before the first, p would have the pending move added to
  // it. The other setters keep the same order.
  anchoredPosition = p;
  applyLayout(parent);
}

void RectTransform::setSizeDelta(Vec2 s) {
  UiRect parent = parentRectOf(object());
  applyLayout(parent);
  sizeDelta = s;
  applyLayout(parent);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  UiRect parent = parentRectOf(object());
  applyLayout(parent);
  anchorMin = min;
  anchorMax = max;
  applyLayout(parent);
}

void RectTransform::setPivot(Vec2 p) {
  UiRect parent = parentRectOf(object());
  applyLayout(parent);
  pivot = p;
  applyLayout(parent);
}

Vec2 RectTransform::screenToLocal(Vec2 screenPoint) const {
  return Vec2(transform().inverseTransformPoint(Vec3(screenPoint, 0.0f)));
}

Vec2 RectTransform::localToScreen(Vec2 localPoint) const {
  return Vec2(transform().transformPoint(Vec3(localPoint, 0.0f)));
}

Vec3 RectTransform::worldPosition() const { return transform().position(); }
Vec3 RectTransform::inverseTransformPoint(Vec3 world) const { return transform().inverseTransformPoint(world); }
Vec3 RectTransform::transformPoint(Vec3 local) const { return transform().transformPoint(local); }

Vec2 RectTransform::convertPoint(const RectTransform& from, Vec2 localPoint, const RectTransform& to) {
  return Vec2(to.inverseTransformPoint(from.transformPoint(Vec3(localPoint, 0.0f))));
}

}  // namespace cl
