/*
 * Registers its object with the minimap at start and removes it on destruction; without an
 * iconImage it logs an error and registers nothing, though onDestroy still asks for the removal.
 */
#include "vehicle/make_map_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/minimap/minimap_controller.h"

namespace cl {

void MakeMapObject::reflect(TypeBuilder<MakeMapObject>& t) {
  t.field("iconImage", &MakeMapObject::iconImage);
}

void MakeMapObject::onStart() {
  Image* icon = iconImage.get();
  if (!icon) {
    log().error("MakeMapObject " + object().path() +
                ": no iconImage; the object is not put on the map");
    return;
  }
  MinimapController::registerMapObject(object(), *icon);
}

void MakeMapObject::onDestroy() {
  MinimapController::removeMapObject(object());
}

}  // namespace cl
