/*
 * Shares ownership of an engine's tweens, so a punch plays on when its caller drops the handle.
 */
#include "platform/packages/tween/tween_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/packages/tween/tween.h"

namespace cl {

TweenSystem& TweenSystem::of(Engine& engine) {
  if (TweenSystem* s = engine.subsystem<TweenSystem>()) return *s;
  return engine.addSubsystem(std::make_unique<TweenSystem>(engine));
}

void TweenSystem::adopt(std::shared_ptr<Tween> tween) {
  // A second entry would advance the tween twice per frame.
  if (tween && std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end())
    tweens_.push_back(std::move(tween));
}

void TweenSystem::onAnimate() {
  const float dt = engine_.time().deltaTime;
  // A completion callback may start or restart tweens: walk a snapshot.
  auto snapshot = tweens_;
  for (auto& t : snapshot) t->advance(dt);
  // Dead tweens go only after the walk, so one restarted by a callback stays listed.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->isAlive(); });
}

}  // namespace cl
