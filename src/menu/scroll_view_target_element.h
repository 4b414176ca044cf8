#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace cl {

// Scrolls a horizontal list so that a chosen item sits `offset` units from the content's
// origin in the scroll view; the result depends only on where the item lies in the content,
// not on how far the list was scrolled before.
class ScrollViewTargetElement : public Behaviour {
 public:
  // The enabled list; none while none is enabled.
  static inline ClassValue<Ref<ScrollViewTargetElement>> Instance{};

  Ref<ScrollRect> scrollRect;
  Ref<RectTransform> contentPanel;
  float offset = 170.0f;

  static void reflect(TypeBuilder<ScrollViewTargetElement>& t);

  void onEnable() override;
  void onDisable() override;

  void SnapTo(RectTransform* target);
  // Scene-bound form: the item's object path.
  void SnapToPath(std::string targetPath);
};

}  // namespace cl
