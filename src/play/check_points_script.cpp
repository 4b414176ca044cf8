/*
 * Hides the listed pump props at start when activePump is set; the marker chain is plain data
 * here, which GameController counts and steps through.
 */
#include "play/check_points_script.h"

#include "platform/engine/reflection.h"
#include "play/play_util.h"

namespace cl {

void CheckPointsScript::reflect(TypeBuilder<CheckPointsScript>& t) {
  t.field("check_Points", &CheckPointsScript::check_Points)
      .field("pump", &CheckPointsScript::pump)
      .field("activePump", &CheckPointsScript::activePump);
}

void CheckPointsScript::onStart() {
  if (!activePump) return;
  for (const Ref<SceneObject>& p : pump) play::show(p, false);
}

}  // namespace cl
