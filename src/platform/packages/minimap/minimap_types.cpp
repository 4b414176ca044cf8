/*
 * Adds MinimapController to a type registry under its own name, through a single call.
 */
#include "platform/packages/minimap/minimap_types.h"

#include "platform/engine/reflection.h"
#include "platform/packages/minimap/minimap_controller.h"

namespace cl {

void registerMinimapTypes(TypeRegistry& registry) {
  registry.add<MinimapController>("MinimapController");
}

}  // namespace cl
