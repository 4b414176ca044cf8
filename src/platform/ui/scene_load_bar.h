#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cl {

// A loading screen's bar: fills `fill` toward the progress of the engine's pending scene load
// and writes the figure in percent into `label`. It never runs ahead of the load, and never
// fills faster than the whole bar in `fillSeconds` of real time, so that a load that parses at
// once still reads as progress over the screen's time. Empty each time it is shown.
class SceneLoadBar : public Behaviour {
 public:
  Ref<Image> fill;
  Ref<Text> label;
  float fillSeconds = 1.5f;

  static void reflect(TypeBuilder<SceneLoadBar>& t);

  void onEnable() override;
  void onUpdate() override;
  float shown() const { return shown_; }

 private:
  void draw();
  float shown_ = 0.0f;
};

}  // namespace cl
