#pragma once

#include <functional>
#include <optional>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"

namespace cl {

class Engine;
class SceneObject;

// The consent form on screen ("/Platform/ConsentForm"): a card over a dimmed screen asking the
// player to let the game's advertising partners use data, with the buttons
// "/Platform/ConsentForm/Card/Accept" and ".../Reject". It swallows every press meant for the
// game below it. It works in real time, so a stopped game does not hold it.
class ConsentFormOverlay : public Behaviour {
 public:
  static constexpr int kSortOrder = 950;
  // How long an automatic answer waits, so that it is seen.
  static constexpr float kAutomaticAnswerSeconds = 1.0f;

  static ConsentFormOverlay& of(Engine& engine);

  // Shows the form; `answered` hears the first answer once: a press, or `automatic` (true
  // accept, false reject) after kAutomaticAnswerSeconds.
  void present(std::optional<bool> automatic, std::function<void(bool accepted)> answered);
  bool showing() const;

 private:
  friend class OverlayBuilder;
  void build();
  void answer(bool accepted);
  Routine answerAfterAMoment(bool accepted);

  Ref<SceneObject> card_;
  Ref<SceneObject> dim_;
  std::function<void(bool)> answered_;
};

}  // namespace cl
