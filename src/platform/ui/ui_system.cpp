#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/digest.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/press_on_key.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace cl {

// What the hit test needs of one raycast target, flattened: screen bounds (already clipped)
// for a quick reject, then the screen-to-local affine map and the local rect.
struct UiSystem::HitEntry {
  UiRect bounds;
  float a, b, c, d, tx, ty;  // local = [a b; c d] * (screen - t)
  UiRect local;
  Graphic* graphic;
};

struct UiSystem::Pointer {
  int id = 0;
  Vec2 press{0.0f};
  // Position of the previous event, from which a move gets its delta.
  Vec2 last{0.0f};
  Ref<Selectable> pressed;  // interactable selectable under the press, until a drag takes over
  Ref<Behaviour> drag;      // slider or scroll view that drags follow
  bool dragging = false;
};

struct UiSystem::Inherited {
  bool clipped = false;
  // Screen space; meaningful only while `clipped` is set.
  UiRect clip;
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;  // no enclosing canvas group turns selectables off
};

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
// Defined here because HitEntry and Pointer are complete types only in this source, which
// destroying their containers requires.
UiSystem::~UiSystem() = default;

void UiSystem::setScreenSize(int width, int height) {
  const Vec2 screen(static_cast<float>(std::max(width, 1)),
                    static_cast<float>(std::max(height, 1)));
  if (Input* input = engine_.subsystem<Input>()) input->setScreenSize(width, height);
  if (screen == screen_) return;
  screen_ = screen;
  changed();
}

void UiSystem::addCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
  changed();
}

void UiSystem::removeCanvas(Canvas* canvas) {
  std::erase(canvases_, canvas);
  items_.clear();  // may point into the canvas being torn down
  hits_.clear();
  changed();
}

void UiSystem::addKeyPress(PressOnKey* press) {
  if (std::find(keyPresses_.begin(), keyPresses_.end(), press) == keyPresses_.end())
    keyPresses_.push_back(press);
}

void UiSystem::removeKeyPress(PressOnKey* press) {
  std::erase(keyPresses_, press);
}

// ---- layout ---------------------------------------------------------------------------------

namespace {

// Which UI roles a component type plays, found once per type instead of casting every
// component of every object on every pass.
enum RoleBits : unsigned {
  kRoleRect = 1,
  kRoleGraphic = 2,
  kRoleGroup = 4,
  kRoleMask = 8,
  kRoleSlider = 16,
  kRoleSelectable = 32,
  kRoleCanvas = 64,
  kRoleImage = 128,
  kRoleText = 256,
  kRoleBehaviour = 512
};

}  // namespace

unsigned UiSystem::rolesOf(const Component* c) const {
  // Keyed by this engine's type records, so the cache lives and dies with the engine.
  const TypeInfo* t = &c->type();
  if (auto it = roles_.find(t); it != roles_.end()) return it->second;
  unsigned r = 0;
  if (dynamic_cast<const RectTransform*>(c)) r |= kRoleRect;
  if (dynamic_cast<const Graphic*>(c)) r |= kRoleGraphic;
  if (dynamic_cast<const CanvasGroup*>(c)) r |= kRoleGroup;
  if (dynamic_cast<const RectMask*>(c)) r |= kRoleMask;
  if (dynamic_cast<const Slider*>(c)) r |= kRoleSlider;
  if (dynamic_cast<const Selectable*>(c)) r |= kRoleSelectable;
  if (dynamic_cast<const Canvas*>(c)) r |= kRoleCanvas;
  if (dynamic_cast<const Image*>(c)) r |= kRoleImage;
  if (dynamic_cast<const Text*>(c)) r |= kRoleText;
  // Only those with a part in the layout need their enabled flag watched.
  if (r && dynamic_cast<const Behaviour*>(c)) r |= kRoleBehaviour;
  roles_.emplace(t, r);
  return r;
}

std::optional<std::uint64_t> UiSystem::inputsOf(const Watched& w) const {
  const SceneObject* o = w.object.get();
  if (!o || o->components().size() != w.componentCount) return std::nullopt;
  Digest d;
  d.add(o->activeSelf());
  d.add(o->transform().childCount());
  d.add(o->transform().changeCount());
  for (std::uint32_t k = 0; k < w.componentCount; ++k) {
    const WatchedComponent& wc = watchedComponents_[w.firstComponent + k];
    // The same components as then (so the pointers below are live), none of them going.
    const Component* c = wc.component;
    if (o->components()[k].get() != c) return std::nullopt;
    d.add(c->destroyRequested());
    const unsigned roles = wc.roles;
    if (roles & kRoleBehaviour) d.add(static_cast<const Behaviour*>(c)->enabled());
    if (roles & kRoleRect) {
      const auto* rt = static_cast<const RectTransform*>(c);
      d.add(rt->anchorMin), d.add(rt->anchorMax), d.add(rt->pivot), d.add(rt->anchoredPosition);
      d.add(rt->sizeDelta);
    }
    if (roles & kRoleGraphic) {
      const auto* g = static_cast<const Graphic*>(c);
      d.add(g->color), d.add(g->raycastTarget);
    }
    if (roles & kRoleGroup) {
      const auto* g = static_cast<const CanvasGroup*>(c);
      d.add(g->alpha), d.add(g->interactable), d.add(g->blocksRaycasts);
    }
    if (roles & kRoleSelectable) {
      const auto* s = static_cast<const Selectable*>(c);
      d.add(s->interactable), d.add(s->normalColor), d.add(s->pressedColor),
          d.add(s->disabledColor);
      d.add(s->targetGraphic.get());
    }
    if (roles & kRoleSlider) {
      const auto* s = static_cast<const Slider*>(c);
      d.add(s->value()), d.add(s->minValue), d.add(s->maxValue), d.add(s->direction);
      d.add(s->fillRect.get()), d.add(s->handleRect.get());
    }
    if (roles & kRoleCanvas) {
      const auto* cv = static_cast<const Canvas*>(c);
      d.add(cv->referenceResolution), d.add(cv->matchWidthOrHeight), d.add(cv->sortOrder);
    }
  }
  return d.value();
}

bool UiSystem::layoutStale() const {
  if (stale_) return true;
  for (const Watched& w : watched_)
    if (inputsOf(w) != w.inputs) return true;
  return false;
}

namespace {

// Depth-first position of an object: scene (active first), root index, sibling indices.
std::vector<int> hierarchyKey(const SceneObject& o) {
  std::vector<int> key;
  const Transform* t = &o.transform();
  // Collected from the object upwards and then reversed. The third child (index 2) of root 5 in
  // the active scene yields 2, 5, 0 and ends as 0, 5, 2. Keys compare element by element, so a
  // parent sorts before its descendants.
  for (; t->parent(); t = t->parent()) key.push_back(t->siblingIndex());
  key.push_back(t->object().rootIndex());
  key.push_back(t->object().persistent() ? 1 : 0);
  std::reverse(key.begin(), key.end());
  return key;
}

UiRect boundsOf(const Mat4& m, const UiRect& r, std::array<Vec2, 4>* corners) {
  auto at = [&](float x, float y) {
    return Vec2(m[0][0] * x + m[1][0] * y + m[3][0], m[0][1] * x + m[1][1] * y + m[3][1]);
  };
  std::array<Vec2, 4> c = {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
                           at(r.x + r.width, r.y)};
  if (corners) *corners = c;
  Vec2 lo = c[0], hi = c[0];
  for (Vec2 p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect::fromMinMax(lo, hi);
}

}  // namespace

void UiSystem::layout(bool includeInactive) {
  items_.clear();
  hits_.clear();
  watched_.clear();
  watchedComponents_.clear();
  ++layouts_;
  struct Root {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Root> roots;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && !c->destroyRequested() && c->isRootCanvas())
      roots.push_back({c, hierarchyKey(c->object())});
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder)
      return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.key < b.key;
  });
  for (const Root& r : roots) {
    Canvas& canvas = *r.canvas;
    Transform& t = canvas.transform();
    // The canvas covers the screen: centred, scaled from canvas units to pixels.
    const float s = canvas.scaleFactor();
    const Vec3 centre(screen_ * 0.5f, 0.0f);
    if (t.parent()) {
      if (t.position() != centre) t.setPosition(centre);
    } else if (t.localPosition() != centre) {
      t.setLocalPosition(centre);
    }
    if (t.localScale() != Vec3(s, s, 1.0f)) t.setLocalScale(Vec3(s, s, 1.0f));
    visit(canvas.object(), canvas.rect(), Inherited{}, canvas.sortOrder, includeInactive);
  }
  // Read after the layout's own writes to the Transforms, so that the next check compares
  // like with like.
  for (Watched& w : watched_) w.inputs = inputsOf(w).value_or(0);
  stale_ = false;
}

void UiSystem::visit(SceneObject& o, const UiRect& rect, const Inherited& in, int sortOrder,
                     bool includeInactive) {
  const bool active = o.activeInHierarchy();
  Watched& watched = watched_.emplace_back();
  watched.object.reset(&o);
  watched.firstComponent = static_cast<std::uint32_t>(watchedComponents_.size());
  watched.componentCount = static_cast<std::uint32_t>(o.components().size());
  Inherited here = in;
  Graphic* graphic = nullptr;
  unsigned graphicRoles = 0;
  bool mask = false;
  Selectable* selectables[4];
  int selectableCount = 0;
  for (const auto& comp : o.components()) {
    Component* c = comp.get();
    const unsigned roles = rolesOf(c);
    watchedComponents_.push_back({c, roles});
    if (!roles || !active || c->destroyRequested()) continue;
    if (roles & kRoleGroup) {
      auto* g = static_cast<CanvasGroup*>(c);
      if (g->isActiveAndEnabled()) {
        here.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        here.blocksRaycasts = here.blocksRaycasts && g->blocksRaycasts;
        here.interactable = here.interactable && g->interactable;
      }
    }
    if (roles & kRoleSlider) static_cast<Slider*>(c)->updateVisuals();  // before its children
    if ((roles & kRoleSelectable) && selectableCount < 4)
      selectables[selectableCount++] = static_cast<Selectable*>(c);
    if ((roles & kRoleGraphic) && !graphic && static_cast<Graphic*>(c)->isActiveAndEnabled()) {
      graphic = static_cast<Graphic*>(c);
      graphicRoles = roles;
    }
    if ((roles & kRoleMask) && static_cast<Behaviour*>(c)->isActiveAndEnabled()) mask = true;
  }
  for (int i = 0; i < selectableCount; ++i) selectables[i]->updateTint(here.interactable, graphic);

  if (active && (graphic || mask)) {
    const Mat4& m = o.transform().localToWorld();
    std::array<Vec2, 4> corners;
    UiRect screenBounds = boundsOf(m, rect, &corners);
    if (graphic) {
      UiDrawItem item;
      item.graphic = graphic;
      item.image = (graphicRoles & kRoleImage) ? static_cast<Image*>(graphic) : nullptr;
      item.text = (graphicRoles & kRoleText) ? static_cast<Text*>(graphic) : nullptr;
      item.localRect = rect;
      item.localToScreen = m;
      item.corners = corners;
      item.screenBounds = screenBounds;
      item.clipped = here.clipped;
      item.clip = here.clip;
      item.color = graphic->color * graphic->stateTint;
      item.color.w *= here.alpha;
      item.scale = std::sqrt(std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
      item.sortOrder = sortOrder;
      items_.push_back(item);
      if (graphic->raycastTarget && here.blocksRaycasts) {
        float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
        if (std::abs(det) > 1e-12f) {
          HitEntry h;
          h.bounds = here.clipped ? screenBounds.intersect(here.clip) : screenBounds;
          h.a = m[1][1] / det;
          h.b = -m[1][0] / det;
          h.c = -m[0][1] / det;
          h.d = m[0][0] / det;
          h.tx = m[3][0];
          h.ty = m[3][1];
          h.local = rect;
          h.graphic = graphic;
          if (!h.bounds.empty()) hits_.push_back(h);
        }
      }
    }
    if (mask) {
      here.clip = here.clipped ? here.clip.intersect(screenBounds) : screenBounds;
      here.clipped = true;
    }
  }

  // Children of an inactive object wait for it to be shown: its active flag is watched, so
  // showing it makes the layout stale.
  if (!active && !includeInactive) return;
  for (Transform* t : o.transform().children()) {
    SceneObject& child = t->object();
    if (child.destroyRequested()) continue;
    UiRect childRect = rect;  // no RectTransform: it stretches over its parent
    for (const auto& comp : child.components())
      if (!comp->destroyRequested() && (rolesOf(comp.get()) & kRoleRect)) {
        auto* rt = static_cast<RectTransform*>(comp.get());
        rt->applyLayout(rect);
        childRect = RectTransform::childRect(rect, rt->anchorMin, rt->anchorMax, rt->pivot,
                                             rt->anchoredPosition, rt->sizeDelta, nullptr);
        break;
      }
    visit(child, childRect, here, sortOrder, includeInactive);
  }
}

void UiSystem::layoutIfStale() {
  if (layoutStale()) layout();
}

void UiSystem::forceUpdateCanvases() {
  layout(true);
}

void UiSystem::forEachDrawable(const std::function<void(const UiDrawItem&)>& fn) {
  layoutIfStale();
  for (const UiDrawItem& item : items_) fn(item);
}

// ---- hit test -------------------------------------------------------------------------------

const UiSystem::HitEntry* UiSystem::hitAt(Vec2 p) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    const HitEntry& h = *it;
    if (p.x < h.bounds.x || p.y < h.bounds.y || p.x > h.bounds.x + h.bounds.width ||
        p.y > h.bounds.y + h.bounds.height)
      continue;
    float dx = p.x - h.tx, dy = p.y - h.ty;
    float lx = h.a * dx + h.b * dy, ly = h.c * dx + h.d * dy;
    if (lx >= h.local.x && ly >= h.local.y && lx <= h.local.x + h.local.width &&
        ly <= h.local.y + h.local.height)
      return &h;
  }
  return nullptr;
}

Graphic* UiSystem::raycastCached(Vec2 p) const {
  const HitEntry* h = hitAt(p);
  return h ? h->graphic : nullptr;
}

Graphic* UiSystem::raycast(Vec2 p) {
  layoutIfStale();
  return raycastCached(p);
}

// Climbs from the graphic, so a label leads to the button around it. A selectable that is enabled
// but not interactable is still returned; it then blocks the press instead of passing it on to a
// widget further up.
Selectable* UiSystem::selectableFor(const Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const Transform* t = &graphic->transform(); t; t = t->parent())
    for (Selectable* s : t->object().getComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

namespace {
// The slider or scroll view nearest at or above the graphic.
Behaviour* dragHandlerFor(const Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const Transform* t = &graphic->transform(); t; t = t->parent()) {
    if (Slider* s = t->object().getComponent<Slider>(); s && s->isActiveAndEnabled()) return s;
    if (ScrollRect* r = t->object().getComponent<ScrollRect>(); r && r->isActiveAndEnabled())
      return r;
  }
  return nullptr;
}
}  // namespace

// ---- pointers -------------------------------------------------------------------------------

UiSystem::Pointer* UiSystem::findPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void UiSystem::pointerDown(int id, Vec2 p) {
  // A second press with the same id means the release was never seen; cancelling keeps the old
  // widget from staying pressed.
  if (findPointer(id)) pointerCancel(id);
  layoutIfStale();
  Graphic* hit = raycastCached(p);
  Pointer ptr;
  ptr.id = id;
  ptr.press = ptr.last = p;
  ptr.drag.reset(dragHandlerFor(hit));
  Selectable* s = selectableFor(hit);
  if (s && s->isInteractable()) ptr.pressed.reset(s);  // otherwise the press is swallowed
  // Stored even without a selectable, since a press on plain content can still turn into a scroll.
  pointers_.push_back(ptr);
  if (!s || !s->isInteractable()) return;
  s->setPressed(true);
  // A slider jumps to the point at once, without waiting for a move.
  if (auto* slider = dynamic_cast<Slider*>(s)) {
    slider->setValueFromScreenPoint(p);
    changed();
  }
}

void UiSystem::pointerMove(int id, Vec2 p) {
  Pointer* ptr = findPointer(id);
  if (!ptr) return;
  const Vec2 last = ptr->last;
  // Updated before the early returns, so the next delta starts from this event in any case.
  ptr->last = p;
  Behaviour* drag = ptr->drag.get();
  if (auto* slider = dynamic_cast<Slider*>(drag)) {
    // The slider must be the widget that took the press and must still be interactable. If not,
    // the move is dropped and does not scroll a view further up.
    if (ptr->pressed.get() == slider && slider->isInteractable()) {
      slider->setValueFromScreenPoint(p);
      changed();
    }
    return;
  }
  auto* scroll = dynamic_cast<ScrollRect*>(drag);
  if (!scroll || !scroll->isActiveAndEnabled()) return;
  Vec2 delta = p - last;
  if (!ptr->dragging) {
    // Small movements are ignored so that a slightly unsteady tap still clicks.
    if (glm::length(p - ptr->press) < kDragThreshold) return;
    // A drag from here on: the content follows the finger from where it was pressed, and the
    // press no longer clicks.
    ptr->dragging = true;
    // With a press at x 100, a move to 104 below the threshold and one to 112 beyond it, the first
    // delta is 12 and not 8.
    delta = p - ptr->press;
    if (Selectable* s = ptr->pressed.get()) s->setPressed(false);
    ptr->pressed.reset();
  }
  scroll->dragBy(delta);
  changed();
}

void UiSystem::pointerUp(int id, Vec2 p) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [id](const Pointer& q) { return q.id == id; });
  if (it == pointers_.end()) return;
  Pointer ptr = *it;
  pointers_.erase(it);
  Selectable* s = ptr.pressed.get();
  if (!s) return;
  s->setPressed(false);
  if (ptr.dragging || dynamic_cast<Slider*>(s)) return;
  layoutIfStale();
  if (selectableFor(raycastCached(p)) != s) return;  // released somewhere else: no click
  changed();  // whatever the click does may move or hide widgets
  if (auto* b = dynamic_cast<Button*>(s))
    b->click();
  else if (auto* t = dynamic_cast<Toggle*>(s))
    t->click();
}

void UiSystem::pointerCancel(int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [id](const Pointer& q) { return q.id == id; });
  if (it == pointers_.end()) return;
  Pointer ptr = *it;
  pointers_.erase(it);
  if (Selectable* s = ptr.pressed.get()) s->setPressed(false);
}

void UiSystem::clickAt(Vec2 p) {
  // Both events use the same point, so the release finds the pressed widget unless something moved
  // in between.
  pointerDown(kSyntheticPointer, p);
  pointerUp(kSyntheticPointer, p);
}

// ---- frame hooks ----------------------------------------------------------------------------

void UiSystem::pressKeyedButtons(const Input& input) {
  // One press a frame, of the topmost button waiting for what went down: Escape and Start at
  // once mean one back, not a pause and then its resume.
  Button* best = nullptr;
  const HitEntry* bestHit = nullptr;
  bool laidOut = false;
  for (const PressOnKey* p : keyPresses_) {
    if (!p->isActiveAndEnabled() || !p->wentDown(input)) continue;
    Button* b = p->target();
    if (!b || !b->isInteractable()) continue;
    if (!laidOut) layoutIfStale();
    laidOut = true;
    SceneObject& o = b->object();
    const Vec2 centre(o.transform().transformPoint(Vec3(RectTransform::rectOf(o).center(), 0.0f)));
    const HitEntry* h = hitAt(centre);
    // Uncovered at its centre; later hit entries are drawn on top.
    if (h && selectableFor(h->graphic) == b && (!bestHit || h > bestHit)) {
      best = b;
      bestHit = h;
    }
  }
  if (!best) return;
  changed();  // whatever the press does may move or hide widgets
  best->click();
}

void UiSystem::onInput() {
  Input* input = engine_.subsystem<Input>();
  if (!input) return;
  if (!keyPresses_.empty()) pressKeyedButtons(*input);
  if (input->touchCount() == 0) return;
  layoutIfStale();  // the scene may have changed in any way since the last frame's layout
  // A copy: handlers may run frames of their own or change the input.
  std::vector<Touch> touches = input->touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        pointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        pointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled:
        pointerCancel(t.fingerId);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
}

void UiSystem::onAnimate() {
  layoutIfStale();
}

void UiSystem::onSceneChanging() {
  items_.clear();
  hits_.clear();
  // Fingers still held down are forgotten; their later moves and releases find no pointer and do
  // nothing until a new press.
  pointers_.clear();
  changed();
}

bool UiSystem::somethingGone() const {
  for (const Watched& w : watched_) {
    const SceneObject* o = w.object.get();
    if (!o || o->components().size() != w.componentCount) return true;
    for (std::uint32_t k = 0; k < w.componentCount; ++k)
      if (o->components()[k].get() != watchedComponents_[w.firstComponent + k].component)
        return true;
  }
  return false;
}

void UiSystem::onFrameEnd() {
  // What the frame's destroys took must not be used before the next layout; other changes
  // wait for it.
  if (!somethingGone()) return;
  items_.clear();
  hits_.clear();
  changed();
}

}  // namespace cl
