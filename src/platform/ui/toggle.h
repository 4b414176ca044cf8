#pragma once

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"

namespace cl {

// An on/off switch: a click flips isOn. The check graphic is enabled only while on.
// onValueChanged fires with the new state only when it changes. Operation: "SetIsOn" (bool).
class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;  // the check mark
  Event<bool> onValueChanged;

  static void reflect(TypeBuilder<Toggle>& t);

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  bool click();  // flips when interactable; true if it did

  void onCreate() override;

 private:
  void updateCheck();
  bool isOn_ = true;
};

}  // namespace cl
