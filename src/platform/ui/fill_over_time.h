#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/image.h"

namespace cl {

// Fills `fill` from empty to full over `seconds` of game time from each time it is shown: a
// progress bar for a wait of known length. It stands still while game time does.
class FillOverTime : public Behaviour {
 public:
  Ref<Image> fill;
  float seconds = 1.0f;

  static void reflect(TypeBuilder<FillOverTime>& t);

  void onEnable() override;
  void onUpdate() override;
  float elapsed() const { return elapsed_; }

 private:
  void draw();
  float elapsed_ = 0.0f;
};

}  // namespace cl
