/*
 * Registers the UI component types, installs the UI system with its generated sprites, and lets
 * callers press or read widgets by object path. clickPath first checks the target, then what a
 * raycast finds at its centre, and only then sends a synthetic press, so a refusal comes with a
 * reason.
 */
#include "platform/ui/ui.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/fill_over_time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/press_on_focus_loss.h"
#include "platform/ui/press_on_key.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scene_load_bar.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace cl {

void registerUiTypes(TypeRegistry& registry) {
  registry.add<RectTransform>("RectTransform");
  registry.add<Canvas>("Canvas");
  registry.add<CanvasGroup>("CanvasGroup");
  registry.add<RectMask>("RectMask");
  registry.add<Graphic>("Graphic");
  // The second type argument names the base, which is registered before the types built on it.
  registry.add<Image, Graphic>("Image");
  registry.add<Text, Graphic>("Text");
  registry.add<Selectable>("Selectable");
  registry.add<Button, Selectable>("Button");
  registry.add<Toggle, Selectable>("Toggle");
  registry.add<Slider, Selectable>("Slider");
  registry.add<ScrollRect>("ScrollRect");
  registry.add<SceneLoadBar>("SceneLoadBar");
  registry.add<FillOverTime>("FillOverTime");
  registry.add<PressOnFocusLoss>("PressOnFocusLoss");
  registry.add<PressOnKey>("PressOnKey");
}

void installUi(Engine& engine) {
  // A repeated call keeps the existing UiSystem but adds the loader and sprites again.
  if (!engine.subsystem<UiSystem>()) engine.addSubsystem(std::make_unique<UiSystem>(engine));
  Assets& assets = engine.assets();
  Sprite::installLoader(assets);
  assets.add(Sprite::kAssetKind, "White", Sprite::solid(4, 4));
  assets.add(Sprite::kAssetKind, "Rounded", Sprite::rounded(64, 64, 16.0f));
  // A radius of half the side leaves no straight edge: 64 / 2 = 32 turns the square into a disc.
  assets.add(Sprite::kAssetKind, "Circle", Sprite::rounded(64, 64, 32.0f));
}

bool clickPath(Engine& engine, std::string_view path, std::string& error) {
  SceneObject* o = engine.find(path);
  if (!o) {
    error = "no object at " + std::string(path);
    return false;
  }
  Selectable* target = o->getComponent<Button>();
  if (!target) target = o->getComponent<Toggle>();
  if (!target) {
    error = "not a button";
    return false;
  }
  if (!o->activeInHierarchy()) {
    error = "hidden";
    return false;
  }
  if (!target->isInteractable()) {
    error = "not interactable";
    return false;
  }
  UiSystem* ui = engine.subsystem<UiSystem>();
  if (!ui) {
    error = "no UI system";
    return false;
  }
  // Rebuilds the layout even if nothing looks stale, since the centre and the cached hit list
  // below must both match the current scene.
  ui->forceUpdateCanvases();
  Vec2 centre(o->transform().transformPoint(Vec3(RectTransform::rectOf(*o).center(), 0.0f)));
  Vec2 screen = ui->screenSize();
  // Hit entries are not clipped to the screen, so without this test a graphic reaching past the
  // edge could be hit out there.
  Graphic* hit = centre.x >= 0.0f && centre.y >= 0.0f && centre.x <= screen.x && centre.y <= screen.y
                     ? ui->raycastCached(centre)
                     : nullptr;
  if (!hit) {
    error = "hidden";  // off screen, clipped away, or nothing there to press
    return false;
  }
  // A label on top of the button still counts: selectableFor climbs from the hit graphic to the
  // nearest enabled Selectable.
  if (UiSystem::selectableFor(hit) != target) {
    error = "covered by " + hit->object().path();
    return false;
  }
  ui->clickAt(centre);
  return true;
}

std::optional<std::string> textOf(Engine& engine, std::string_view path) {
  SceneObject* o = engine.find(path);
  if (!o) return std::nullopt;
  Text* t = o->getComponent<Text>();
  if (!t) t = o->getComponentInChildren<Text>();
  if (!t) return std::nullopt;
  // An empty text gives an empty string, distinct from nullopt.
  return t->text;
}

}  // namespace cl
