/*
 * Copies the message into a coroutine that appends it to the label one character at a time, plays
 * a sound for each, and hides the controller's message panel after a last pause.
 */
#include "play/auto_typing.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "play/game_controller.h"
#include "state/sound_manager.h"

namespace cl {

void Auto_Typing::reflect(TypeBuilder<Auto_Typing>& t) {
  t.field("S", &Auto_Typing::S)
      .field("text1", &Auto_Typing::text1)
      .field("Max", &Auto_Typing::Max)
      .method("sStart", &Auto_Typing::sStart);
}

void Auto_Typing::sStart() {
  Max = static_cast<int>(S.size());
  startRoutine(Typing(S));
}

namespace {
// Length of the UTF-8 sequence starting with `lead`, so a character is never split in two.
std::size_t sequenceLength(unsigned char lead) {
  // A lead of 0xC3 gives 2 and 0xE2 gives 3; a stray continuation byte such as 0x80 falls through
  // to 1, so the typing loop still moves on.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

Routine Auto_Typing::Typing(std::string message) {
  if (Text* t = text1.get()) t->text.clear();
  for (std::size_t i = 0; i < message.size();) {
    // Capped at the bytes left, so a message that ends inside a sequence is not read past its end.
    std::size_t n =
        std::min(sequenceLength(static_cast<unsigned char>(message[i])), message.size() - i);
    if (Text* t = text1.get()) t->text.append(message, i, n);
    i += n;
    if (SoundManager* sound = SoundManager::Instance()) sound->Typing_Sound();
    co_await waitSeconds(0.1f);
  }
  co_await waitSeconds(0.5f);
  if (GameController* gc = GameController::_instance->get())
    if (SceneObject* strip = gc->MessagePannel.get()) strip->setActive(false);
}

}  // namespace cl
