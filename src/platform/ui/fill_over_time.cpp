/*
 * Adds up frame time and shows it as an image's fill amount, restarting from zero on each enable.
 */
#include "platform/ui/fill_over_time.h"

#include <algorithm>

#include "platform/engine/reflection.h"
#include "platform/engine/time.h"

namespace cl {

void FillOverTime::reflect(TypeBuilder<FillOverTime>& t) {
  t.field("fill", &FillOverTime::fill).field("seconds", &FillOverTime::seconds);
}

void FillOverTime::onEnable() {
  elapsed_ = 0.0f;
  draw();
}

void FillOverTime::onUpdate() {
  elapsed_ += time().deltaTime;
  draw();
}

void FillOverTime::draw() {
  // Zero, negative or NaN seconds count as full at once, without dividing; 1 elapsed of 4 gives
  // 0.25.
  const float amount = seconds > 0.0f ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
  if (Image* image = fill.get()) image->setFillAmount(amount);
}

}  // namespace cl
