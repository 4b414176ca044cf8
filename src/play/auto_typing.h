#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/text.h"

namespace cl {

// Types the message strip's text one character every 0.1 s of game time, then closes the strip
// 0.5 s after the last one. Nothing starts it but sStart().
class Auto_Typing : public Behaviour {
 public:
  std::string S;
  Ref<Text> text1;
  int Max = 0;

  static void reflect(TypeBuilder<Auto_Typing>& t);

  void sStart();

 private:
  // The message is copied: a later Display_Message changes S, not a typing in progress.
  Routine Typing(std::string message);
};

}  // namespace cl
