/*
 * Registers the texture and uvRect fields of RawImage for reflection.
 */
#include "platform/render/raw_image.h"

#include "platform/engine/reflection.h"

namespace cl {

void RawImage::reflect(TypeBuilder<RawImage>& t) {
  t.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

}  // namespace cl
