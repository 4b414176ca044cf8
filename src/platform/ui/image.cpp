/*
 * Registers the image's fields for reflection and relates the sprite's native size to the rect in
 * two ways: setNativeSize changes the rect to suit the sprite, while drawnRect leaves it alone and
 * returns the fitted area inside it.
 */
#include "platform/ui/image.h"

#include "platform/engine/reflection.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/unit_interval_codec.h"

namespace cl {

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("borderScale", &Image::borderScale)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .method("SetNativeSize", &Image::setNativeSize);
}

void Image::setNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  // Anchors together, so that the rect is exactly sizeDelta.
  rt->setAnchors(rt->anchorMin, rt->anchorMin);
  rt->setSizeDelta(sprite->nativeSize);
}

UiRect Image::drawnRect(const UiRect& r) const {
  // An empty sprite or rect returns r unchanged, which keeps zero out of the divisors below.
  if (!preserveAspect || !sprite || sprite->nativeSize.x <= 0.0f || sprite->nativeSize.y <= 0.0f ||
      r.width <= 0.0f || r.height <= 0.0f)
    return r;
  float aspect = sprite->nativeSize.x / sprite->nativeSize.y;
  // A rect proportionally wider than the sprite is limited by its height: 200x100 with a square
  // sprite gives 100x100, centred.
  Vec2 size = r.width / r.height > aspect ? Vec2(r.height * aspect, r.height)
                                          : Vec2(r.width, r.width / aspect);
  Vec2 c = r.center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace cl
