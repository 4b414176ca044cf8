/*
 * The wait runs in a routine, so onStart returns at once; the scene to load is a reflected field.
 */
#include "services/pre_splash.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void PreSplash::reflect(TypeBuilder<PreSplash>& t) {
  t.field("_SceneName", &PreSplash::_SceneName);
}

void PreSplash::onStart() {
  startRoutine(loadNext());
}

Routine PreSplash::loadNext() {
  co_await waitSeconds(adRequestDealy);
  engine().loadSceneAsync(_SceneName);
}

}  // namespace cl
