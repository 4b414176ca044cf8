#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/graphic.h"

namespace cl {

// Base of the widgets a pointer can operate (button, toggle, slider): the interactable flag
// and a colour transition of the target graphic (none set: the graphic on this object).
class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static void reflect(TypeBuilder<Selectable>& t);

  // Active in the hierarchy, enabled, interactable and not inside a group that turns it off.
  bool isInteractable() const;
  bool pressed() const { return pressed_; }
  Graphic* graphic() const;  // the target graphic, or the one on this object

  // Called by the event system.
  void setPressed(bool pressed);
  void updateTint();  // applies the colour of the current state to the target graphic
  // The same when the caller knows whether the enclosing canvas groups allow interaction and
  // which graphic is on this object (the layout pass).
  void updateTint(bool groupsAllow, Graphic* ownGraphic);

 private:
  bool pressed_ = false;
};

}  // namespace cl
