/*
 * Each late update moves an offset on and writes it into the material that start found, for two
 * texture slots.
 */
#include "vehicle/water_mover.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/mesh_renderer.h"

namespace cl {

void WaterMover::reflect(TypeBuilder<WaterMover>& t) {
  t.field("materialIndex", &WaterMover::materialIndex)
      .field("uvAnimationRate", &WaterMover::uvAnimationRate)
      .field("textureName", &WaterMover::textureName)
      .field("textureName2", &WaterMover::textureName2)
      .field("Mat", &WaterMover::Mat)
      .field("uvOffset", &WaterMover::uvOffset);
}

void WaterMover::onStart() {
  MeshRenderer* r = object().getComponent<MeshRenderer>();
  if (r) Mat = r->sharedMaterial;
  // Logs and carries on: the later methods test Mat themselves and skip the material.
  if (!Mat)
    log().error("WaterMover " + object().path() + ": no renderer with a material to scroll");
}

void WaterMover::onLateUpdate() {
  // The rate is per second: at (1, 0), half a second adds 0.5, so the slots get 0.5 and 1.0.
  uvOffset += uvAnimationRate * time().deltaTime;
  if (Material* m = Mat.get()) {
    m->setTextureOffset(textureName, uvOffset);
    m->setTextureOffset(textureName2, uvOffset * 2.0f);
  }
}

void WaterMover::onDisable() {
  if (Material* m = Mat.get()) {
    m->setTextureOffset(textureName, Vec2(0.0f));
    m->setTextureOffset(textureName2, Vec2(0.0f));
  }
}

}  // namespace cl
