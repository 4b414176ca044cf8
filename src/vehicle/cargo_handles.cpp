/*
 * Drops the object's parent on enable; passing true keeps its world placement.
 */
#include "vehicle/cargo_handles.h"

#include "platform/engine/scene_object.h"

namespace cl {

void CargoHandles::onEnable() {
  if (object().activeInHierarchy()) transform().setParent(nullptr, true);
}

}  // namespace cl
