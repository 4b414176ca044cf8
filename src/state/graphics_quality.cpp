/*
 * Translates between the four choices and the single render scale that is saved. The choice itself
 * is not stored: Quality() derives it from the scale, and SetQuality saves, applies and shows a
 * new one.
 */
#include "state/graphics_quality.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_service.h"
#include "state/saved_keys.h"

namespace cl {

void GraphicsQuality::reflect(TypeBuilder<GraphicsQuality>& t) {
  t.field("label", &GraphicsQuality::label)
      .method("SetQuality", &GraphicsQuality::SetQuality)
      .method("NextQuality", &GraphicsQuality::NextQuality)
      .method("Quality", &GraphicsQuality::Quality);
}

float GraphicsQuality::scaleOf(int choice) {
  switch (choice) {
    case kLow:
      return 0.5f;
    case kMedium:
      return 0.75f;
    case kHigh:
      return 1.0f;
    default:
      return 0.0f;
  }
}

int GraphicsQuality::choiceOf(float scale) {
  // Zero stands for automatic. The negated test also sends a NaN here, which scale <= 0 would let
  // through.
  if (!(scale > 0.0f)) return kAuto;
  // The limits lie midway between the saved scales 0.5, 0.75 and 1.0, so 0.6 reads as low and 0.7
  // as medium.
  if (scale < 0.625f) return kLow;
  if (scale < 0.875f) return kMedium;
  return kHigh;
}

int GraphicsQuality::Quality() const {
  return choiceOf(read(settings(engine()), keys::kRenderScale));
}

void GraphicsQuality::SetQuality(int choice) {
  if (choice < kAuto || choice > kHigh) choice = kAuto;
  write(settings(engine()), keys::kRenderScale, scaleOf(choice));
  if (Renderer* renderer = engine().subsystem<Renderer>())
    renderer->setRenderScale(scaleOf(choice));
  show(choice);
}

void GraphicsQuality::NextQuality() {
  // From high, (3 + 1) % 4 gives 0, which is automatic.
  SetQuality((Quality() + 1) % (kHigh + 1));
}

void GraphicsQuality::onEnable() {
  show(Quality());
}

void GraphicsQuality::show(int choice) {
  // The index is unchecked, so callers must pass a valid choice, as SetQuality and choiceOf
  // ensure.
  if (Text* t = label.get()) t->setText(kNames[choice]);
}

}  // namespace cl
