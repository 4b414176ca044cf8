/*
 * Builds an inactive box with a text label, then shows a message by filling the label, activating
 * the box and starting a routine that deactivates it after a wait. Box and label are held as Refs
 * that are checked for null at each use.
 */
#include "platform/services/toast_overlay.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/services/overlay_builder.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cl {

ToastOverlay& ToastOverlay::of(Engine& engine) {
  return OverlayBuilder::overlay<ToastOverlay>(engine, "Toast", kSortOrder);
}

void ToastOverlay::build() {
  SceneObject& box = OverlayBuilder::box(object(), "Box",
                                         {Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 90.0f),
                                          Vec2(560.0f, 64.0f), Vec2(0.5f, 0.0f)},
                                         Vec4(0.08f, 0.08f, 0.1f, 0.88f));
  box.getComponent<Image>()->raycastTarget = false;  // a toast never takes a press
  Text& text = OverlayBuilder::label(box, "Text", "", 26, OverlayPlace::fill(Vec2(32.0f, 0.0f)));
  box.setActive(false);
  box_ = Ref<SceneObject>(&box);
  text_ = Ref<Text>(&text);
}

void ToastOverlay::show(std::string message, int duration) {
  SceneObject* box = box_.get();
  Text* text = text_.get();
  if (!box || !text) return;
  text->setText(std::move(message));
  box->setActive(true);
  // Ends the earlier hide first: a toast shown 1.5 s into a short one would otherwise vanish after
  // 0.5 s.
  stopAllRoutines();
  // Only 0 means short; any other value, even a negative one, gets the long time.
  startRoutine(hideAfter(duration == 0 ? kShortSeconds : kLongSeconds));
}

bool ToastOverlay::showing() const {
  SceneObject* box = box_.get();
  return box && box->activeSelf();
}

std::string ToastOverlay::text() const {
  Text* text = text_.get();
  return text ? text->text : std::string();
}

Routine ToastOverlay::hideAfter(float seconds) {
  co_await waitRealSeconds(seconds);
  if (SceneObject* box = box_.get()) box->setActive(false);
}

}  // namespace cl
