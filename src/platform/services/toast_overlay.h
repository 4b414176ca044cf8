#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/ref.h"

namespace cl {

class Engine;
class Text;

// The toast on screen: a short message in a dark rounded box near the bottom of the screen,
// over everything else, gone after 2 s (short) or 3.5 s (long) of real time. It lives on the
// persistent object "/Platform/Toast", made on the first toast; a new toast replaces the one
// shown.
class ToastOverlay : public Behaviour {
 public:
  static constexpr float kShortSeconds = 2.0f;
  static constexpr float kLongSeconds = 3.5f;
  static constexpr int kSortOrder = 1000;  // over every other overlay

  // The overlay of the run, made on first use.
  static ToastOverlay& of(Engine& engine);

  void show(std::string text, int duration);
  bool showing() const;
  std::string text() const;

 private:
  friend class OverlayBuilder;
  Routine hideAfter(float seconds);
  void build();

  Ref<SceneObject> box_;
  Ref<Text> text_;
};

}  // namespace cl
