#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/ui_rect.h"

namespace cl {

// The root of a UI tree, drawn over the 3D view. It scales from the reference resolution to the
// screen as the usual "scale with screen size" mode does: the scale factor is
// 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight). Its rect covers the
// screen: size = screen / scaleFactor canvas units, pivot at the centre.
// Put it on a root object; canvases below another canvas are laid out as plain rects.
// Canvases draw in ascending sortOrder, ties in hierarchy order. Those at kOverlaySortOrder and
// above are the platform's overlays (what a phone draws in views of its own: advertisements,
// forms, toasts): they come after the immediate-mode GUI of behaviours' onGui.
class Canvas : public Behaviour {
 public:
  static constexpr int kOverlaySortOrder = 800;

  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  static void reflect(TypeBuilder<Canvas>& t);

  float scaleFactor() const;  // screen pixels per canvas unit
  Vec2 size() const;          // in canvas units
  UiRect rect() const;        // in its own local space: centred on the origin
  // No canvas above it: it defines a screen of its own.
  bool isRootCanvas() const;

  static float scaleFor(Vec2 screen, Vec2 reference, float match);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace cl
