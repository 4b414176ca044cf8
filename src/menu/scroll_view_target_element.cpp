/*
 * Places the content panel of a scroll view so that one item comes to a fixed spot. Data calls
 * reach SnapToPath, which resolves an object path and hands the rectangle to SnapTo, while code
 * can go through Instance and pass the rectangle itself.
 */
#include "menu/scroll_view_target_element.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui_system.h"

namespace cl {

void ScrollViewTargetElement::reflect(TypeBuilder<ScrollViewTargetElement>& t) {
  t.field("scrollRect", &ScrollViewTargetElement::scrollRect)
      .field("contentPanel", &ScrollViewTargetElement::contentPanel)
      .field("offset", &ScrollViewTargetElement::offset)
      .method("SnapTo", &ScrollViewTargetElement::SnapToPath);
}

// With several elements enabled, the one enabled last holds the slot.
void ScrollViewTargetElement::onEnable() {
  Instance = Ref<ScrollViewTargetElement>(this);
}

void ScrollViewTargetElement::onDisable() {
  Instance = Ref<ScrollViewTargetElement>();
}

void ScrollViewTargetElement::SnapTo(RectTransform* target) {
  ScrollRect* view = scrollRect.get();
  RectTransform* content = contentPanel.get();
  if (!view || !content || !target) return;
  // The canvases are laid out first because the positions read below depend on the finished
  // layout.
  if (UiSystem* ui = engine().subsystem<UiSystem>()) ui->forceUpdateCanvases();
  const Transform& viewSpace = view->transform();
  const Vec3 c = content->transform().position();
  const Vec3 a = viewSpace.inverseTransformPoint(Vec3(c.x + offset, c.y, c.z));
  const Vec3 b = viewSpace.inverseTransformPoint(Vec3(target->transform().position().x, c.y, c.z));
  // Both points contain the content's own x, which cancels out. In an unrotated, unscaled view
  // with offset 170, an item 500 to the right of the content gives 170 - 500 = -330.
  content->setAnchoredPosition(Vec2(a.x - b.x, a.y - b.y));
}

void ScrollViewTargetElement::SnapToPath(std::string targetPath) {
  SceneObject* o = engine().find(targetPath);
  RectTransform* rect = o ? o->getComponent<RectTransform>() : nullptr;
  if (!rect) {
    log().error("ScrollViewTargetElement.SnapTo: no rect at \"" + targetPath + "\"");
    return;
  }
  SnapTo(rect);
}

}  // namespace cl
