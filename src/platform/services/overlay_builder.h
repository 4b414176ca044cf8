#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"

namespace cl {

class Button;
class Image;
class RectTransform;
class Text;

// Where a widget sits in its parent: anchors, position and size in canvas units, pivot.
struct OverlayPlace {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 position{0.0f};
  Vec2 size{100.0f};
  Vec2 pivot{0.5f};

  static OverlayPlace fill(Vec2 inset = Vec2(0.0f)) {
    return {Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), -inset};
  }
};

// Builds the platform's overlays in code: what a phone draws in views of its own (toasts,
// advertisements, forms) sits under the persistent root "/Platform", each on a canvas over
// every canvas of the scenes, with widgets that presses reach like any other.
class OverlayBuilder {
 public:
  // "/Platform", made (persistent) on first use.
  static SceneObject& platformRoot(Engine& engine);
  // The overlay T on "/Platform/NAME", a canvas at `sortOrder` (Canvas::kOverlaySortOrder or
  // above), made and built (T::build, a friend's call) on first use.
  template <class T>
  static T& overlay(Engine& engine, const std::string& name, int sortOrder) {
    SceneObject* holder = engine.find("/Platform/" + name);
    if (!holder) holder = &canvas(engine, name, sortOrder);
    if (T* existing = holder->getComponent<T>()) return *existing;
    T& made = *holder->template addComponent<T>();
    made.build();
    return made;
  }
  static SceneObject& canvas(Engine& engine, const std::string& name, int sortOrder);

  static RectTransform& place(SceneObject& object, const OverlayPlace& where);
  // A rounded box (or a plain one) in `color`.
  static SceneObject& box(SceneObject& parent, const std::string& name, const OverlayPlace& where,
                          Vec4 color, bool rounded = true);
  static Text& label(SceneObject& parent, const std::string& name, std::string text, int fontSize,
                     const OverlayPlace& where, Vec4 color = Vec4(1.0f), bool bold = false);
  // A rounded button with a centred caption (its child "Label").
  static Button& button(SceneObject& parent, const std::string& name, std::string caption,
                        const OverlayPlace& where, Vec4 color, int fontSize = 26);
};

}  // namespace cl
