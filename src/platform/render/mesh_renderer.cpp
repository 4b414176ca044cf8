/*
 * Ties a mesh and a material to an object and lists the renderer with its engine's RenderWorld
 * while enabled. sharedMaterial holds whichever material is drawn, shared or private;
 * ownsMaterial_ and copiedFrom_ record which it is, so that material() clones only when needed.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/render_world.h"

namespace cl {

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::sharedMaterial)
      .field("sharedMaterial", &MeshRenderer::sharedMaterial);
}

Material* MeshRenderer::material() {
  // A scene or code may have swapped the shared material since the copy was made.
  if (ownsMaterial_ && sharedMaterial.get() != copiedFrom_) ownsMaterial_ = false;
  if (!ownsMaterial_) {
    auto copy = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
    if (!sharedMaterial) copy->setName("Default (Instance)");
    sharedMaterial = AssetRef<Material>(std::move(copy));
    ownsMaterial_ = true;
    // This is the address of the copy, not of its source: a later direct assignment to
    // sharedMaterial no longer matches it, and the next call copies afresh.
    copiedFrom_ = sharedMaterial.get();
  }
  return sharedMaterial.get();
}

void MeshRenderer::setSharedMaterial(AssetRef<Material> m) {
  sharedMaterial = std::move(m);
  ownsMaterial_ = false;
  copiedFrom_ = nullptr;
}

void MeshRenderer::setMaterial(AssetRef<Material> m) {
  sharedMaterial = std::move(m);
  // Null is not owned, so material() then makes a default one.
  ownsMaterial_ = sharedMaterial.get() != nullptr;
  copiedFrom_ = sharedMaterial.get();
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {};
  return mesh->bounds().transformed(transform().localToWorld());
}

void MeshRenderer::onEnable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->add(this);
}

void MeshRenderer::onDisable() {
  if (RenderWorld* w = RenderWorld::of(engine())) w->remove(this);
}

}  // namespace cl
