/*
 * Registers the group's fields by name for reflection; nothing here applies them to the subtree.
 */
#include "platform/ui/canvas_group.h"

#include "platform/engine/reflection.h"

namespace cl {

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace cl
