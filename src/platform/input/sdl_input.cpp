// The SDL side of Input: translating SDL events and owning the opened game controllers.
#include <SDL.h>

#include <array>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace cl {

// Remembers what SDL needs kept between events. A null entry in pads marks a free player slot, and
// padIds means something only where pads is set. The struct owns the opened pads and closes them,
// so it must not be copied.
struct Input::SdlState {
  bool initialised = false;
  std::array<SDL_GameController*, Input::kMaxControllers> pads{};
  std::array<SDL_JoystickID, Input::kMaxControllers> padIds{};
  std::unordered_map<SDL_FingerID, int> fingers;
  int nextFinger = 1;

  // Pads are closed before the subsystem is shut down, since the shutdown may free controllers
  // these pointers still name. The quit is skipped after a failed init to keep SDL's reference
  // count balanced.
  ~SdlState() {
    for (SDL_GameController*& p : pads)
      if (p) SDL_GameControllerClose(p);
    if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Gives -1 for a device that holds no slot. The null test matters because a removed pad leaves
  // its old id behind in padIds.
  int slotOf(SDL_JoystickID id) const {
    for (std::size_t i = 0; i < pads.size(); ++i)
      if (pads[i] && padIds[i] == id) return static_cast<int>(i);
    return -1;
  }
};

// A failed init costs only the controllers: the state is still returned, so key, mouse and finger
// events go on working, because handleSdlEvent tests sdl_ and not initialised for them.
std::shared_ptr<Input::SdlState> Input::openSdl(Input& input) {
  auto state = std::make_shared<SdlState>();
  // Reference-counted by SDL, so this is safe next to the window owner's own SDL_Init.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    state->initialised = true;
  else
    input.engine_.log().warning(std::string("Input: no game controllers (") + SDL_GetError() + ")");
  return state;
}

namespace {

// The range lines count on Key listing its letters, digits and function keys in the same unbroken
// order as SDL: SDLK_d is SDLK_a + 3 and gives Key::A + 3, which is Key::D.
std::optional<Key> keyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  // SDL numbers keypad 0 after keypad 9, so it needs its own case below. SDLK_KP_3 gives Num1 + 2,
  // which is Num3.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_KP_0: return Key::Num0;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

std::optional<ControllerAxis> axisFromSdl(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return ControllerAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return ControllerAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return ControllerAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return ControllerAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return ControllerAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return ControllerAxis::TriggerRight;
    default: return std::nullopt;
  }
}

std::optional<ControllerButton> buttonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
    case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
    case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace

void Input::handleSdlEvent(const void* sdlEvent) {
  if (!sdl_ || !sdlEvent) return;
  const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
  // Window pixels to screen pixels: the screen may be the drawable, larger on high-density
  // displays; y is flipped to the bottom-left origin.
  auto toScreen = [this](Uint32 windowId, float x, float y) {
    // With a 640x360 window and a 1280x720 screen, the point (100, 90) becomes (200, 720 - 180) =
    // (200, 540). When the window is unknown or has no size, only y is flipped, which also avoids
    // dividing by zero.
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    if (w <= 0 || h <= 0) return Vec2(x, screen_.y - y);
    return Vec2(x * screen_.x / static_cast<float>(w), screen_.y - y * screen_.y / static_cast<float>(h));
  };
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (ev.key.repeat) return;
      auto k = keyFromSdl(ev.key.keysym.sym);
      if (!k) return;
      if (ev.type == SDL_KEYDOWN)
        keyDown(*k);
      else
        keyUp(*k);
      return;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
      mouseMove(toScreen(ev.motion.windowID, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
      // The move is queued ahead of the button so that the press or release happens where this
      // event says it did.
      mouseMove(toScreen(ev.button.windowID, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
      mouseButton(ev.type == SDL_MOUSEBUTTONDOWN);
      return;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      float y = static_cast<float>(ev.wheel.y);
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      mouseScroll(y);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions measured from the top-left corner, so no window size is
      // needed: y = 0.25 on a screen 720 pixels high gives 540.
      Vec2 p(ev.tfinger.x * screen_.x, (1.0f - ev.tfinger.y) * screen_.y);
      auto it = sdl_->fingers.find(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) {
        if (it == sdl_->fingers.end()) it = sdl_->fingers.emplace(ev.tfinger.fingerId, sdl_->nextFinger++).first;
        touchBegin(it->second, p);
      } else if (it != sdl_->fingers.end()) {
        if (ev.type == SDL_FINGERMOTION) {
          touchMove(it->second, p);
        } else {
          touchEnd(it->second, p);
          sdl_->fingers.erase(it);
        }
      }
      // Numbering restarts only when no finger is down, so two live touches never share a number:
      // with 1 and 2 down and 1 lifted, the next finger is 3.
      if (sdl_->fingers.empty()) sdl_->nextFinger = 1;
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!sdl_->initialised) return;
      int slot = -1;
      // The lowest free slot is taken, so a new pad fills the gap a removed one left while the
      // others keep their player numbers.
      for (int i = 0; i < kMaxControllers; ++i)
        if (!sdl_->pads[static_cast<std::size_t>(i)]) {
          slot = i;
          break;
        }
      if (slot < 0) return;
      // For this event, which is a device index and not the instance id the other controller
      // events carry, so the id is known only after opening.
      SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
      if (!pad) {
        engine_.log().warning(std::string("Input: cannot open a game controller (") + SDL_GetError() + ")");
        return;
      }
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (sdl_->slotOf(id) >= 0) {  // already open (added at start-up and announced again)
        // SDL counts repeated opens of one device, so this gives back just the extra one and the
        // pad in its slot stays open.
        SDL_GameControllerClose(pad);
        return;
      }
      sdl_->pads[static_cast<std::size_t>(slot)] = pad;
      sdl_->padIds[static_cast<std::size_t>(slot)] = id;
      setControllerConnected(slot, true);
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      int slot = sdl_->slotOf(ev.cdevice.which);
      if (slot < 0) return;
      SDL_GameControllerClose(sdl_->pads[static_cast<std::size_t>(slot)]);
      sdl_->pads[static_cast<std::size_t>(slot)] = nullptr;
      setControllerConnected(slot, false);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int slot = sdl_->slotOf(ev.caxis.which);
      auto a = axisFromSdl(ev.caxis.axis);
      if (slot < 0 || !a) return;
      // A trigger at 16384 gives about 0.5. A stick pushed halfway up reads about -16384 and ends
      // as +0.5 after the flip below.
      float v = static_cast<float>(ev.caxis.value) / 32767.0f;
      if (*a == ControllerAxis::LeftY || *a == ControllerAxis::RightY) v = -v;  // SDL's y points down
      setControllerAxis(*a, v, slot);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int slot = sdl_->slotOf(ev.cbutton.which);
      auto b = buttonFromSdl(ev.cbutton.button);
      if (slot < 0 || !b) return;
      if (ev.type == SDL_CONTROLLERBUTTONDOWN)
        controllerButtonDown(*b, slot);
      else
        controllerButtonUp(*b, slot);
      return;
    }
    case SDL_WINDOWEVENT:
      // Releases that happen while another window has the focus may never arrive here, and the
      // keys would stay held.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      return;
    default:
      return;
  }
}

// The loop empties the queue even after a quit event. Without SDL state it leaves the queue alone
// and returns true.
bool Input::pumpSdlEvents() {
  if (!sdl_) return true;
  bool running = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) {
      engine_.quit();
      running = false;
    }
    handleSdlEvent(&ev);
  }
  return running;
}

// The state's destructor closes the pads. Events that come later are ignored, because
// handleSdlEvent finds sdl_ null.
void Input::onQuit() { sdl_.reset(); }

}  // namespace cl
