#include "platform/ui/button.h"

#include "platform/engine/reflection.h"

namespace cl {

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick).method("Click", &Button::clickOperation);
}

bool Button::click() {
  if (!isInteractable()) return false;
  onClick.invoke();  // may destroy this button (a scene change): nothing of it is used after
  return true;
}

}  // namespace cl
