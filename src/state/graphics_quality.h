#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/text.h"

namespace cl {

// The settings panel's graphics choice: automatic (the 3D view's resolution follows the frame
// times), low, medium or high (the 3D view at a half, three quarters or all of the window's
// resolution; the UI always keeps all of it). Saved at once under "RenderScale" and put to the
// renderer; the program applies the saved choice when it starts. A button bound to
// NextQuality steps through the choices, and `label` shows the current one.
class GraphicsQuality : public Behaviour {
 public:
  enum Choice { kAuto, kLow, kMedium, kHigh };
  static constexpr const char* kNames[] = {"AUTO", "LOW", "MEDIUM", "HIGH"};

  Ref<Text> label;

  static void reflect(TypeBuilder<GraphicsQuality>& t);

  void SetQuality(int choice);  // out-of-range choices count as automatic
  void NextQuality();           // Auto, Low, Medium, High, Auto...
  int Quality() const;          // the saved choice

  // The render scale saved for a choice, and the choice a saved scale stands for.
  static float scaleOf(int choice);
  static int choiceOf(float scale);

  void onEnable() override;

 private:
  void show(int choice);
};

}  // namespace cl
