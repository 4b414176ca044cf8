/*
 * Scrolls a texture by setting its horizontal offset each frame from total game time, not by
 * adding steps, so frame rate does not affect the position: 3 s at speed 0.5 gives 1.5.
 */
#include "vehicle/change_offset_side_arrows.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void ChangeOffsetSideArrows::reflect(TypeBuilder<ChangeOffsetSideArrows>& t) {
  t.field("rend", &ChangeOffsetSideArrows::rend)
      .field("scrollSpeed", &ChangeOffsetSideArrows::scrollSpeed);
}

void ChangeOffsetSideArrows::onStart() {
  // Replaces any renderer set beforehand with the one on this object.
  rend.reset(object().getComponent<MeshRenderer>());
  if (!rend)
    log().error("ChangeOffsetSideArrows " + object().path() + ": no renderer on the object");
}

void ChangeOffsetSideArrows::onUpdate() {
  if (MeshRenderer* r = rend.get())
    r->material()->setMainTextureOffset(Vec2(static_cast<float>(time().time) * scrollSpeed, 0.0f));
}

}  // namespace cl
