/*
 * Keeps a class-wide list of owner and icon pairs and moves the icons to where their owners appear
 * in a map camera's view. Registration builds an icon and a record even with no controller
 * enabled; a controller that is enabled later adopts the parentless icons and places them. After
 * that, a game-time clock triggers refresh, which first drops records with a dead handle and then
 * places the rest through mapPoint. Registration goes to the controller enabled last.
 */
#include "platform/packages/minimap/minimap_controller.h"

#include <algorithm>

#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

namespace {
// Records hold weak handles, but the controller list holds raw pointers, which stay valid because
// onDisable takes each one out.
ClassValue<std::vector<MapIconRecord>> gRecords;
ClassValue<std::vector<MinimapController*>> gControllers;

constexpr Vec2 kFallbackIconSize{24.0f, 24.0f};

void destroyIcon(Image* icon) {
  if (!icon) return;
  SceneObject& o = icon->object();
  o.setActive(false);  // gone from the map this frame, whatever the destroy waits for
  o.engine().destroy(&o);
}
}  // namespace

void MinimapController::reflect(TypeBuilder<MinimapController>& t) {
  t.field("mapCamera", &MinimapController::mapCamera)
      .field("mapRect", &MinimapController::mapRect)
      .field("iconLayer", &MinimapController::iconLayer)
      .field("updateInterval", &MinimapController::updateInterval)
      .field("clampToEdge", &MinimapController::clampToEdge)
      .method("refresh", &MinimapController::refresh);
}

const std::vector<MapIconRecord>& MinimapController::mapObjects() {
  return gRecords.get();
}

MinimapController* MinimapController::current() {
  auto& list = gControllers.get();
  return list.empty() ? nullptr : list.back();
}

void MinimapController::registerMapObject(SceneObject& owner, Image& iconTemplate) {
  Engine& engine = owner.engine();
  MinimapController* controller = current();
  RectTransform* parent = controller ? controller->layer() : nullptr;
  SceneObject* iconObject =
      engine.createObject(owner.name() + " Icon", parent ? &parent->object() : nullptr);

  auto* rt = iconObject->addComponent<RectTransform>();
  // Both anchors sit at the parent's centre because place() writes the position as an offset from
  // the layer's centre.
  rt->anchorMin = rt->anchorMax = Vec2(0.5f);
  const RectTransform* templateRect = iconTemplate.object().getComponent<RectTransform>();
  rt->pivot = templateRect ? templateRect->pivot : Vec2(0.5f);
  if (templateRect)
    rt->sizeDelta = templateRect->sizeDelta;
  else if (iconTemplate.sprite)
    rt->sizeDelta = iconTemplate.sprite->nativeSize;
  else
    rt->sizeDelta = kFallbackIconSize;
  iconObject->transform().setLocalScale(iconTemplate.transform().localScale());
  iconObject->transform().setLocalRotation(iconTemplate.transform().localRotation());

  auto* image = iconObject->addComponent<Image>();
  image->sprite = iconTemplate.sprite;
  image->color = iconTemplate.color;
  image->preserveAspect = iconTemplate.preserveAspect;
  image->raycastTarget = false;  // the map is not something to tap through

  gRecords.get().push_back(MapIconRecord{Ref<Image>(image), Ref<SceneObject>(&owner)});
  // The new record is placed at once, so the icon need not wait for the next interval.
  if (controller)
    controller->place(gRecords.get().back());
  else
    iconObject->setActive(false);
}

void MinimapController::removeMapObject(SceneObject& owner) {
  auto& records = gRecords.get();
  std::erase_if(records, [&](MapIconRecord& r) {
    if (r.owner.get() != &owner) return false;
    destroyIcon(r.icon.get());
    return true;
  });
}

// May return null when neither reference is set and this object has no RectTransform; callers test
// for it.
RectTransform* MinimapController::layer() const {
  if (RectTransform* l = iconLayer.get()) return l;
  if (RectTransform* m = mapRect.get()) return m;
  return object().getComponent<RectTransform>();
}

bool MinimapController::mapPoint(Vec3 world, Vec2& local) const {
  Camera* cam = mapCamera.get();
  RectTransform* rect = mapRect.get();
  RectTransform* to = layer();
  if (!cam || !rect || !to) return false;
  Vec3 vp = cam->worldToViewportPoint(world);
  bool inView = vp.z > 0.0f && vp.x >= 0.0f && vp.x <= 1.0f && vp.y >= 0.0f && vp.y <= 1.0f;
  if (!inView && !clampToEdge) return false;
  // Inside the view this changes nothing. With clampToEdge, a viewport point (1.3, 0.5) becomes
  // (1, 0.5), and in a rect from (-100, -100) of size (200, 200) that is (100, 0), the right edge.
  Vec2 v = glm::clamp(Vec2(vp.x, vp.y), Vec2(0.0f), Vec2(1.0f));
  UiRect r = rect->rect();
  Vec2 p = r.min() + v * r.size();
  local = rect == to ? p : RectTransform::convertPoint(*rect, p, *to);
  return true;
}

void MinimapController::place(MapIconRecord& record) {
  Image* icon = record.icon.get();
  SceneObject* owner = record.owner.get();
  if (!icon || !owner) return;
  RectTransform* to = layer();
  auto* rt = icon->object().getComponent<RectTransform>();
  Vec2 local;
  if (!rt || !to || !mapPoint(owner->transform().position(), local)) {
    icon->object().setActive(false);
    return;
  }
  // The icon is anchored at the layer's centre: its anchored position is the offset from it.
  rt->setAnchoredPosition(local - to->rect().center());
  icon->object().setActive(true);
}

void MinimapController::adopt(MapIconRecord& record) {
  Image* icon = record.icon.get();
  RectTransform* to = layer();
  // An icon that already has a parent is left there; only those registered without a layer are
  // moved.
  if (!icon || !to || icon->transform().parent()) return;
  icon->transform().setParent(&to->transform(), false);
}

void MinimapController::refresh() {
  clock_ = 0.0f;
  auto& records = gRecords.get();
  // Records whose owner went without removing itself (a scene change) are dropped here.
  std::erase_if(records, [](MapIconRecord& r) {
    // A record whose icon died is dropped too, even if its owner lives, and that owner has no icon
    // until it registers again.
    if (r.owner && r.icon) return false;
    destroyIcon(r.icon.get());
    return true;
  });
  for (auto& r : records) place(r);
}

void MinimapController::onEnable() {
  gControllers.get().push_back(this);
  if (!mapCamera)
    log().error("MinimapController " + object().path() + ": no mapCamera; icons stay hidden");
  if (!mapRect)
    log().error("MinimapController " + object().path() + ": no mapRect; icons stay hidden");
  // Icons must be under the layer before refresh, which computes positions relative to it.
  for (auto& r : gRecords.get()) adopt(r);
  refresh();
}

void MinimapController::onDisable() {
  std::erase(gControllers.get(), this);
}

void MinimapController::onUpdate() {
  clock_ += time().deltaTime;
  // The small tolerance keeps rounding in the summed frame times from delaying a refresh by a
  // frame. Overshoot is not carried over: with 0.3 s frames and a 0.5 s interval, refresh runs
  // every 0.6 s.
  if (updateInterval <= 0.0f || clock_ + 1e-6f >= updateInterval) refresh();
}

}  // namespace cl
