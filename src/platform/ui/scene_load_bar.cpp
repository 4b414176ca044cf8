/*
 * Moves a bar and its percentage toward the pending load's progress, starting from zero at each
 * enable.
 */
#include "platform/ui/scene_load_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void SceneLoadBar::reflect(TypeBuilder<SceneLoadBar>& t) {
  t.field("fill", &SceneLoadBar::fill)
      .field("label", &SceneLoadBar::label)
      .field("fillSeconds", &SceneLoadBar::fillSeconds);
}

void SceneLoadBar::onEnable() {
  shown_ = 0.0f;
  draw();
}

void SceneLoadBar::onUpdate() {
  const SceneLoad* load = engine().pendingSceneLoad();
  const float target = load ? load->progress() : 0.0f;
  // With fillSeconds at 1.5, a frame of 0.03 s adds at most 0.02; zero or less lets the bar jump
  // straight to the target.
  const float rate = fillSeconds > 0.0f ? time().unscaledDeltaTime / fillSeconds : 1.0f;
  // The minimum also drops the bar back to 0 when no load is pending.
  shown_ = std::min(target, shown_ + rate);
  draw();
}

void SceneLoadBar::draw() {
  if (Image* image = fill.get()) image->setFillAmount(shown_);
  if (Text* text = label.get())
    text->setText(std::to_string(static_cast<int>(std::lround(shown_ * 100.0f))) + "%");
}

}  // namespace cl
