#pragma once

#include <array>
#include <string_view>

#include "platform/engine/assets.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/unit_interval.h"

namespace cl {

enum class ImageType { Simple, Sliced };
inline constexpr std::array<std::string_view, 2> enumNames(ImageType) {
  return {"Simple", "Sliced"};
}

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
inline constexpr std::array<std::string_view, 4> enumNames(FillMethod) {
  return {"None", "Horizontal", "Vertical", "Radial360"};
}

// A sprite (or a plain colour when it has none) drawn in its rect. With a fill method other
// than None only the fillAmount part is drawn: Horizontal from the left (fillOrigin 0) or the
// right (1), Vertical from the bottom (0) or the top (1), Radial360 from the bottom (0), right
// (1), top (2) or left (3), clockwise when fillClockwise. fillAmount stays in [0, 1] whatever
// sets it. preserveAspect fits the sprite inside the rect keeping its proportions. A Sliced image
// keeps the sprite's border at its native size (times borderScale) and stretches the middle, so
// that one rounded sprite serves panels and buttons of every size; a horizontal or vertical fill
// draws the slices over its filled part, a radial one draws the sprite Simple.
class Image : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  float borderScale = 1.0f;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  static void reflect(TypeBuilder<Image>& t);

  float fillAmount() const { return fillAmount_.get(); }
  void setFillAmount(float amount) { fillAmount_.set(amount); }
  // Makes the rect's sizeDelta the sprite's native size; nothing without a sprite or a rect.
  void setNativeSize();
  // The part of `rect` actually covered with preserveAspect (the rect itself otherwise).
  UiRect drawnRect(const UiRect& rect) const;

 private:
  UnitInterval fillAmount_{1.0f};
};

}  // namespace cl
