/*
 * Registers the colour and raycast fields for reflection, and looks up the object's RectTransform
 * on each call without caching it.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace cl {

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

}  // namespace cl
