#include "platform/render/texture_scroller.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/mesh_renderer.h"

namespace cl {

void TextureScroller::reflect(TypeBuilder<TextureScroller>& t) {
  t.field("speed", &TextureScroller::speed)
      .field("textureName", &TextureScroller::textureName)
      .field("textureName2", &TextureScroller::textureName2)
      .field("shared", &TextureScroller::shared)
      .field("offset", &TextureScroller::offset);
}

AssetRef<Material> TextureScroller::target() {
  auto* r = object().getComponent<MeshRenderer>();
  if (!r) return {};
  if (!shared) r->material();  // from here on the renderer's shared slot holds its own copy
  return r->sharedMaterial;
}

void TextureScroller::onStart() {
  material_ = target();
  if (!material_) log().error(object().path() + ": TextureScroller: no MeshRenderer with a material");
}

void TextureScroller::onLateUpdate() {
  if (!material_) return;
  offset += speed * time().deltaTime;
  // Whole turns change nothing on a repeating texture and would cost float precision.
  offset -= glm::floor(offset);
  material_->setTextureOffset(textureName, offset);
  if (!textureName2.empty()) {
    Vec2 twice = offset * 2.0f;
    material_->setTextureOffset(textureName2, twice - glm::floor(twice));
  }
}

}  // namespace cl
