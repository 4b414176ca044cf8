#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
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
class Input;
class PressOnKey;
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
// Layout: rects are computed and written to the Transforms in onAnimate (so onLateUpdate sees
// laid-out UI), when forEachDrawable is asked (so changes made in onLateUpdate are drawn),
// before pointer events are delivered, each time only when something the layout reads has
// changed since the last one; and at once in forceUpdateCanvases(). A layout visits the active
// objects only; forceUpdateCanvases() lays out the inactive ones as well.
//
// Events: in onInput the touches of the Input subsystem (install it first) are delivered, and
// pointerDown/Move/Up can be called directly. A press goes to the topmost active raycast-target
// graphic under the point (canvases by sortOrder, then hierarchy order; later siblings are on
// top) and from there to the nearest selectable at or above it. A selectable that is not
// interactable swallows the press; so does a graphic with no selectable. A click is a press and
// a release over the same selectable without a drag in between. Drags go to the nearest slider
// or scroll view at or above the pressed graphic.
// Keys: of the enabled PressOnKey behaviours whose key or controller button went down this
// frame, the one whose button is the topmost hit at its own centre (and interactable) presses
// it: one press a frame.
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

  // Lays out every canvas now, inactive objects included.
  void forceUpdateCanvases();
  // Something the layout reads (an active flag, a rect, a Transform, a colour, a group's alpha,
  // a slider's value, an object or component added or gone) differs from the last layout.
  bool layoutStale() const;
  // How many layouts have run (benchmarks and tests).
  std::uint64_t layoutCount() const { return layouts_; }
  // Lays out, then calls `fn` for every visible graphic in draw order (back to front).
  void forEachDrawable(const std::function<void(const UiDrawItem&)>& fn);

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
  // Key presses announce themselves while enabled.
  void addKeyPress(PressOnKey* press);
  void removeKeyPress(PressOnKey* press);

  void onInput() override;
  void onAnimate() override;
  void onSceneChanging() override;
  void onFrameEnd() override;

 private:
  struct HitEntry;
  struct Pointer;
  struct Inherited;
  // An object the last layout visited: its components then (in watchedComponents_, with the
  // UI roles they play) and a digest of what the layout read of it.
  struct Watched {
    Ref<SceneObject> object;  // weak: an object gone since makes the layout stale
    std::uint32_t firstComponent = 0, componentCount = 0;
    std::uint64_t inputs = 0;
  };
  struct WatchedComponent {
    const Component* component;
    unsigned roles;
  };
  void layout(bool includeInactive = false);
  void layoutIfStale();
  void visit(SceneObject& object, const UiRect& parentRect, const Inherited& in, int sortOrder,
             bool includeInactive);
  // The digest of what the layout reads of a watched object; none when its components are no
  // longer the ones watched.
  std::optional<std::uint64_t> inputsOf(const Watched& w) const;
  // An object or component the last layout saw has been destroyed.
  bool somethingGone() const;
  Pointer* findPointer(int id);
  // The topmost hit entry under a point, or none.
  const HitEntry* hitAt(Vec2 screenPoint) const;
  void pressKeyedButtons(const Input& input);
  unsigned rolesOf(const Component* c) const;
  void changed() { stale_ = true; }

  Engine& engine_;
  Vec2 screen_{1280.0f, 720.0f};
  std::vector<Canvas*> canvases_;
  std::vector<PressOnKey*> keyPresses_;
  std::vector<UiDrawItem> items_;
  std::vector<HitEntry> hits_;
  std::vector<Pointer> pointers_;
  mutable std::unordered_map<const TypeInfo*, unsigned> roles_;
  std::vector<Watched> watched_;
  std::vector<WatchedComponent> watchedComponents_;
  bool stale_ = true;
  std::uint64_t layouts_ = 0;
};

}  // namespace cl
