#include "platform/services/toast_overlay.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cl {

ToastOverlay& ToastOverlay::of(Engine& engine) {
  SceneObject* platform = engine.find("/Platform");
  if (!platform) {
    platform = engine.createObject("Platform");
    engine.markPersistent(platform);
  }
  SceneObject* holder = engine.find("/Platform/Toast");
  if (!holder) holder = engine.createObject("Toast", platform);
  if (auto* overlay = holder->getComponent<ToastOverlay>()) return *overlay;
  auto* overlay = holder->addComponent<ToastOverlay>();
  overlay->build();
  return *overlay;
}

void ToastOverlay::build() {
  Engine& e = engine();
  auto* canvas = object().addComponent<Canvas>();
  canvas->sortOrder = 1000;  // over every scene canvas
  SceneObject* box = e.createObject("Box", &object());
  auto* rect = box->addComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = Vec2(0.5f, 0.0f);
  rect->pivot = Vec2(0.5f, 0.0f);
  rect->anchoredPosition = Vec2(0.0f, 90.0f);
  rect->sizeDelta = Vec2(560.0f, 64.0f);
  auto* bg = box->addComponent<Image>();
  bg->sprite = e.assets().load<Sprite>("Rounded");
  bg->color = Vec4(0.08f, 0.08f, 0.1f, 0.88f);
  bg->raycastTarget = false;  // a toast never takes a press
  SceneObject* label = e.createObject("Text", box);
  auto* labelRect = label->addComponent<RectTransform>();
  labelRect->anchorMin = Vec2(0.0f);
  labelRect->anchorMax = Vec2(1.0f);
  labelRect->sizeDelta = Vec2(-32.0f, 0.0f);
  auto* text = label->addComponent<Text>();
  text->fontSize = 26;
  text->alignment = TextAlignment::MiddleCenter;
  box->setActive(false);
  box_ = Ref<SceneObject>(box);
  text_ = Ref<Text>(text);
}

void ToastOverlay::show(std::string message, int duration) {
  SceneObject* box = box_.get();
  Text* text = text_.get();
  if (!box || !text) return;
  text->setText(std::move(message));
  box->setActive(true);
  stopAllRoutines();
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
