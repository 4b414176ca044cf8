#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/subsystem.h"
#include "platform/input/controller.h"
#include "platform/input/key.h"
#include "platform/input/touch.h"

namespace cl {

class Engine;

enum class InputBackendKind {
  Sdl,       // SDL events fed by the window owner (handleSdlEvent) or polled (pumpSdlEvents)
  Injected,  // nothing but the injection calls (tests, the console, headless runs)
};

// Keys, touches, the mouse, axes and game controllers, as seen in the current frame.
//
// Everything that happens (SDL events, injected calls) is queued and applied at the next
// onInput, at the start of the frame, so "pressed this frame" holds for exactly one frame.
// A touch that begins and ends before the same onInput is reported Began in that frame and
// Ended in the next one, so every touch shows its press.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up (SDL's window
// coordinates are flipped with the screen height). On desktop the left mouse button acts as
// finger 0; real fingers get ids from 1.
//
// Axes: "Horizontal" (Left/A -1, Right/D +1, or the left stick) and "Vertical" (Down/S -1,
// Up/W +1, or the left stick), without smoothing; "Mouse X" / "Mouse Y": pointer movement this
// frame in pixels times kMouseAxisScale (y up); "Mouse ScrollWheel": wheel notches this frame
// times kMouseAxisScale (up positive).
class Input : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Input; }
  static constexpr float kMouseAxisScale = 0.1f;
  static constexpr float kStickDeadZone = 0.19f;
  static constexpr int kMaxControllers = 4;

  Input(Engine& engine, InputBackendKind backend);
  ~Input() override;
  InputBackendKind backend() const { return backend_; }

  // ---- keys ----
  bool keyHeld(Key key) const;
  bool keyPressed(Key key) const;   // went down this frame
  bool keyReleased(Key key) const;  // went up this frame
  // By name (keyFromName); an unknown name reads false and logs one error line per name.
  bool keyHeld(std::string_view name) const;
  bool keyPressed(std::string_view name) const;
  bool keyReleased(std::string_view name) const;
  bool anyKeyHeld() const { return held_.any(); }

  // ---- touches ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* findTouch(int fingerId) const;

  // ---- mouse and axes ----
  Vec2 mousePosition() const { return mouse_; }
  bool mouseHeld() const { return mouseDown_; }
  // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"; an unknown name
  // reads 0 and logs one error line per name.
  float axis(std::string_view name) const;

  // ---- game controllers (player 0 is the first connected) ----
  int controllerCount() const;
  // Sticks in [-1, 1] (y up, dead zone applied), triggers in [0, 1].
  float controllerAxis(ControllerAxis axis, int player = 0) const;
  bool controllerButton(ControllerButton button, int player = 0) const;
  bool controllerButtonPressed(ControllerButton button, int player = 0) const;

  // ---- injection: applied at the next onInput ----
  void keyDown(Key key);
  void keyUp(Key key);
  bool keyDown(std::string_view name);  // false for an unknown name (nothing queued)
  bool keyUp(std::string_view name);
  void touchBegin(int fingerId, Vec2 position);
  void touchMove(int fingerId, Vec2 position);
  void touchEnd(int fingerId);
  void touchEnd(int fingerId, Vec2 position);
  void touchCancel(int fingerId);
  void mouseMove(Vec2 position);  // moves the pointer (and finger 0 while the button is held)
  void mouseButton(bool down);    // the left button: finger 0 at the pointer
  void mouseScroll(float notches);
  void setControllerConnected(int player, bool connected);
  void setControllerAxis(ControllerAxis axis, float value, int player = 0);
  void controllerButtonDown(ControllerButton button, int player = 0);
  void controllerButtonUp(ControllerButton button, int player = 0);
  // Lets go of every key, button and touch (focus loss).
  void releaseAll();

  // ---- SDL ----
  // Takes one SDL_Event (passed as `const SDL_Event*`); ignored by the injected backend.
  // Call it from the thread that runs frames, before the frame that should see it.
  void handleSdlEvent(const void* sdlEvent);
  // Polls SDL's queue and hands every event to handleSdlEvent, for hosts whose window owner
  // does not forward events. A quit event asks the engine to quit. False after a quit event.
  bool pumpSdlEvents();

  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }

  void onInput() override;
  void onFocus(bool focused) override;
  void onQuit() override;

  // One queued happening; opaque outside input.cpp.
  struct QueuedEvent;

 private:
  struct ControllerState {
    bool connected = false;
    std::array<float, static_cast<std::size_t>(ControllerAxis::Count)> axes{};
    std::bitset<static_cast<std::size_t>(ControllerButton::Count)> held, pressed;
  };
  struct SdlState;
  static std::shared_ptr<SdlState> openSdl(Input& input);
  void push(QueuedEvent e);
  void apply(const QueuedEvent& e, std::vector<QueuedEvent>& deferred);
  std::optional<Key> lookup(std::string_view name) const;
  const ControllerState* controller(int player) const;

  Engine& engine_;
  InputBackendKind backend_;
  std::vector<QueuedEvent> queue_;
  std::bitset<static_cast<std::size_t>(Key::Count)> held_, pressed_, released_;
  std::vector<Touch> touches_;
  Vec2 mouse_{0.0f};
  Vec2 mouseDelta_{0.0f};
  float scroll_ = 0.0f;
  bool mouseDown_ = false;        // as applied
  bool mouseDownQueued_ = false;  // as queued (decides whether a move drags finger 0)
  Vec2 mouseQueued_{0.0f};
  std::array<ControllerState, kMaxControllers> controllers_{};
  Vec2 screen_{1280.0f, 720.0f};
  mutable std::unordered_set<std::string> reportedNames_;
  std::shared_ptr<SdlState> sdl_;  // only with the SDL backend
};

// Adds the Input subsystem.
Input& installInput(Engine& engine, InputBackendKind backend);

}  // namespace cl
