/*
 * Keeps a list of quitting flags per engine and raises them all at shutdown; a flag that arrives
 * later is raised on arrival. watch only looks the guard up, so flags are tracked only after
 * install has run.
 */
#include "state/singleton_quit_guard.h"

#include <algorithm>
#include <memory>

#include "platform/engine/engine.h"

namespace cl {

SingletonQuitGuard& SingletonQuitGuard::install(Engine& engine) {
  if (auto* guard = engine.subsystem<SingletonQuitGuard>()) return *guard;
  return engine.addSubsystem(std::make_unique<SingletonQuitGuard>());
}

void SingletonQuitGuard::watch(Engine& engine, ClassValue<bool>& quitting) {
  auto* guard = engine.subsystem<SingletonQuitGuard>();
  if (!guard) return;
  if (guard->raised_) {
    quitting = true;
    return;
  }
  // Instance calls watch on every access, so the same flag arrives repeatedly but is stored once.
  if (std::find(guard->flags_.begin(), guard->flags_.end(), &quitting) == guard->flags_.end())
    guard->flags_.push_back(&quitting);
}

void SingletonQuitGuard::onQuit() {
  raised_ = true;
  for (ClassValue<bool>* flag : flags_) *flag = true;
}

}  // namespace cl
