#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/ui_rect.h"

namespace cl {

// Placement of a UI object inside its parent's rectangle, in canvas units.
//
// UI world space is screen pixels: origin at the bottom-left corner of the screen, x right,
// y up (as OpenGL's window coordinates). The canvas object's Transform is placed at the screen
// centre and scaled by the canvas scale factor; the layout pass writes every rect object's
// Transform local position (its pivot point in the parent's local space). So Transform world
// positions of UI objects are screen pixels, and moving a UI object's Transform (setPosition,
// setLocalPosition) shifts anchoredPosition by the same amount at the next layout.
// Rotation and scale of the Transform are kept and apply to the rect and its children.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  static void reflect(TypeBuilder<RectTransform>& t);

  // This rect in its own local space (canvas units; the pivot is the origin). Computed from the
  // parent chain now, so it is right even for inactive objects and before any layout.
  UiRect rect() const;
  Vec2 size() const { return rect().size(); }

  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right. They use the
  // Transforms as the last layout left them (see UiSystem::forceUpdateCanvases).
  std::array<Vec2, 4> worldCorners() const;
  UiRect screenRect() const;  // bounding box of the world corners
  Vec2 screenCenter() const { return screenRect().center(); }

  // Setters that also move the Transform at once; writing the fields directly takes effect at
  // the next layout.
  void setAnchoredPosition(Vec2 p);
  void setSizeDelta(Vec2 s);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 p);

  // Conversions between spaces. Local points are in this rect's local space (canvas units).
  Vec2 screenToLocal(Vec2 screenPoint) const;
  Vec2 localToScreen(Vec2 localPoint) const;
  Vec3 worldPosition() const;                  // the pivot, in screen pixels
  Vec3 inverseTransformPoint(Vec3 world) const;  // world (screen pixels) -> this local space
  Vec3 transformPoint(Vec3 local) const;
  // A point of `from`'s local space in `to`'s local space (scroll views, snapping).
  static Vec2 convertPoint(const RectTransform& from, Vec2 localPoint, const RectTransform& to);

  // Layout arithmetic: the child's rect in its own space and its pivot in the parent's space.
  static UiRect childRect(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 sizeDelta, Vec2* pivotInParent);
  // The rect of any object under a canvas: a root canvas gives its screen rect, a RectTransform
  // its rect, anything else stretches to its parent.
  static UiRect rectOf(const SceneObject& object);

  // Writes the Transform's local position from the parent rect; used by the layout pass.
  void applyLayout(const UiRect& parentRect);

 private:
  Vec2 lastWritten_{0.0f};
  bool written_ = false;
};

}  // namespace cl
