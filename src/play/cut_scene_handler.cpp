/*
 * Activates the child whose index is cutscene at start; an index with no child is logged with the
 * object's path, so the faulty scene entry can be found.
 */
#include "play/cut_scene_handler.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "play/play_util.h"

namespace cl {

void CutSceneHandler::reflect(TypeBuilder<CutSceneHandler>& t) {
  t.field("cutscene", &CutSceneHandler::cutscene);
}

void CutSceneHandler::onStart() {
  if (Transform* child = play::childOf(&transform(), cutscene))
    child->object().setActive(true);
  else
    log().error("CutSceneHandler on " + object().path() + ": no cut scene " +
                std::to_string(cutscene));
}

}  // namespace cl
