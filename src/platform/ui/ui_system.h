#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/subsystem.h"
#include "platform/ui/ui_rect.h"

namespace cl {

class Behaviour;
class Canvas;
class Component;
class Engine;
class Graphic;
class Image;
class SceneObject;
class Selectable;
class Text;
struct TypeInfo;

// One graphic to draw, in draw order (see UiSystem::forEachDrawable). Screen space is pixels
// with the origin at the bottom-left corner, y up.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Image* image = nullptr;         // set when the graphic is an Image
  Text* text = nullptr;           // set when the graphic is a Text
  UiRect localRect;               // the rect in the object's local space (canvas units)
  Mat4 localToScreen{1.0f};       // maps local points (z = 0) to screen pixels
  std::array<Vec2, 4> corners{};  // screen corners: bottom-left, top-left, top-right, bottom-right
  UiRect screenBounds;            // bounding box of the corners
  bool clipped = false;           // when set, draw only inside `clip` (screen pixels)
  UiRect clip;
  Vec4 color{1.0f};    // graphic color * stateTint, alpha times enclosing canvas groups
  float scale = 1.0f;  // screen pixels per local unit (font sizes, native sizes)
  int sortOrder = 0;   // of the canvas it belongs to
};

// The UI's layout pass and event system.
//
// Layout: rects are computed and written to the Transforms in onAnimate every frame (so
// onLateUpdate sees laid-out UI), again whenever forEachDrawable is asked (so changes made in
// onLateUpdate are drawn), before pointer events are delivered, and at once in
// forceUpdateCanvases().
//
// Events: in onInput the touches of the Input subsystem (install it first) are delivered, and
// pointerDown/Move/Up can be called directly. A press goes to the topmost active raycast-target
// graphic under the point (canvases by sortOrder, then hierarchy order; later siblings are on
// top) and from there to the nearest selectable at or above it. A selectable that is not
// interactable swallows the press; so does a graphic with no selectable. A click is a press and
// a release over the same selectable without a drag in between. Drags go to the nearest slider
// or scroll view at or above the pressed graphic.
class UiSystem : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Ui; }
  static constexpr float kDragThreshold = 10.0f;  // pixels before a press turns into a scroll drag
  static constexpr int kSyntheticPointer = -1;    // the pointer id used by clickAt / clickPath

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // The screen in pixels; the renderer (or a headless run) sets it. Default 1280 x 720. Also
  // passed on to the Input subsystem, which flips window coordinates with it.
  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }

  // Lays out every canvas now.
  void forceUpdateCanvases();
  // Lays out, then calls `fn` for every visible graphic in draw order (back to front).
  void forEachDrawable(const std::function<void(const UiDrawItem&)>& fn);
  // The items of the last layout (draw order).
  const std::vector<UiDrawItem>& drawables() const { return items_; }

  // The topmost raycast-target graphic under a screen point, or none. Lays out first when
  // something may have changed since the last layout.
  Graphic* raycast(Vec2 screenPoint);
  // The same on the last layout as it is; the hot path of the event system.
  Graphic* raycastCached(Vec2 screenPoint) const;

  // Pointer events in screen pixels, delivered at once.
  void pointerDown(int pointerId, Vec2 screenPoint);
  void pointerMove(int pointerId, Vec2 screenPoint);
  void pointerUp(int pointerId, Vec2 screenPoint);
  void pointerCancel(int pointerId);
  // A press and a release at one point.
  void clickAt(Vec2 screenPoint);
  // The selectable (button, toggle, slider) that a press on `graphic` goes to, or none.
  static Selectable* selectableFor(const Graphic* graphic);

  // Canvases announce themselves while enabled.
  void addCanvas(Canvas* canvas);
  void removeCanvas(Canvas* canvas);

  void onInput() override;
  void onAnimate() override;
  void onSceneChanging() override;
  void onFrameEnd() override;

 private:
  struct HitEntry;
  struct Pointer;
  struct Inherited;
  void layout();
  void layoutIfStale();
  void visit(SceneObject& object, const UiRect& parentRect, const Inherited& in, int sortOrder);
  Pointer* findPointer(int id);
  unsigned rolesOf(Component* c);
  void changed() { stale_ = true; }

  Engine& engine_;
  Vec2 screen_{1280.0f, 720.0f};
  std::vector<Canvas*> canvases_;
  std::vector<UiDrawItem> items_;
  std::vector<HitEntry> hits_;
  std::vector<Pointer> pointers_;
  std::vector<std::pair<const TypeInfo*, unsigned>> roles_;
  bool stale_ = true;
};

}  // namespace cl
