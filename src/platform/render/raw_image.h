#pragma once

#include "platform/engine/assets.h"
#include "platform/engine/type_registry.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace cl {

// A UI graphic that shows a whole texture, typically a camera's render texture (the map view).
// `uvRect` picks the part shown: x, y, width, height in texture coordinates.
class RawImage : public Graphic {
 public:
  static void reflect(TypeBuilder<RawImage>& t);

  AssetRef<Texture> texture;
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace cl
