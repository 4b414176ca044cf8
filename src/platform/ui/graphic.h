#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

class RectTransform;

// Something drawn in a rect and hit by pointer presses. The renderer draws
// `color * stateTint`, with the alpha of enclosing canvas groups (see UiDrawItem).
class Graphic : public Behaviour {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;
  // Set by a button, toggle or slider that uses this graphic for its colour transition.
  Vec4 stateTint{1.0f, 1.0f, 1.0f, 1.0f};

  static void reflect(TypeBuilder<Graphic>& t);

  // The RectTransform of this object, or none (then the graphic fills its parent's rect).
  RectTransform* rectTransform() const;
};

}  // namespace cl
