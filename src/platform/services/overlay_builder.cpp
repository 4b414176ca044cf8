/*
 * Creates the scene objects of overlays under a root that is found by path or made on demand.
 * canvas makes the top object, and box, label and button fill it with children, each passing
 * through place so that the rect is set in one spot. No object but the root is looked up first, so
 * repeated calls add further objects.
 */
#include "platform/services/overlay_builder.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cl {

SceneObject& OverlayBuilder::platformRoot(Engine& engine) {
  SceneObject* platform = engine.find("/Platform");
  if (!platform) {
    platform = engine.createObject("Platform");
    engine.markPersistent(platform);
  }
  return *platform;
}

SceneObject& OverlayBuilder::canvas(Engine& engine, const std::string& name, int sortOrder) {
  SceneObject* holder = engine.createObject(name, &platformRoot(engine));
  holder->addComponent<Canvas>()->sortOrder = sortOrder;
  return *holder;
}

RectTransform& OverlayBuilder::place(SceneObject& object, const OverlayPlace& where) {
  auto* rect = object.getComponent<RectTransform>();
  // Added only when missing, since an object may already carry one.
  if (!rect) rect = object.addComponent<RectTransform>();
  rect->anchorMin = where.anchorMin;
  rect->anchorMax = where.anchorMax;
  rect->anchoredPosition = where.position;
  rect->sizeDelta = where.size;
  rect->pivot = where.pivot;
  return *rect;
}

SceneObject& OverlayBuilder::box(SceneObject& parent, const std::string& name,
                                 const OverlayPlace& where, Vec4 color, bool rounded) {
  Engine& e = parent.engine();
  SceneObject* object = e.createObject(name, &parent);
  place(*object, where);
  auto* image = object->addComponent<Image>();
  if (rounded) {
    // Slicing stretches the middle of the sprite and keeps its corners, so one sprite serves boxes
    // of different sizes.
    image->sprite = e.assets().load<Sprite>("Rounded");
    image->imageType = ImageType::Sliced;
  }
  image->color = color;
  return *object;
}

Text& OverlayBuilder::label(SceneObject& parent, const std::string& name, std::string text,
                            int fontSize, const OverlayPlace& where, Vec4 color, bool bold) {
  SceneObject* object = parent.engine().createObject(name, &parent);
  place(*object, where);
  auto* label = object->addComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = TextAlignment::MiddleCenter;
  label->color = color;
  label->bold = bold;
  return *label;
}

Button& OverlayBuilder::button(SceneObject& parent, const std::string& name, std::string caption,
                               const OverlayPlace& where, Vec4 color, int fontSize) {
  SceneObject& object = box(parent, name, where, color);
  // The caption fills the box: anchors 0 to 1 with a size of 0 take the parent's full area, so it
  // follows the box's size. box has already added the rounded image.
  label(object, "Label", std::move(caption), fontSize, OverlayPlace::fill(), Vec4(1.0f), true);
  return *object.addComponent<Button>();
}

}  // namespace cl
