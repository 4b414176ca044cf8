/*
 * Collects key, touch, mouse and controller events in a queue and turns them into per-frame state.
 * The injection methods only append; onInput() clears last frame's edges and deltas, then passes
 * each event to apply(), and the queries read the result. An event that would hide a press, a
 * release or a touch phase within one frame is deferred and returns to the front of the queue,
 * ahead of newer input. The mouse button also drives a touch with finger 0, so a click can be read
 * either way.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace cl {

// One record serves all event types, and each type fills only the fields it needs. For MouseButton
// and PadConnect, value is a flag where non-zero means down or connected.
struct Input::QueuedEvent {
  enum class Type {
    KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseMove, MouseButton,
    MouseScroll, PadConnect, PadAxis, PadButtonDown, PadButtonUp
  };
  Type type;
  Key key = Key::Unknown;
  int finger = 0;
  Vec2 position{0.0f};
  // Lets a touch end without a position finish where the finger last was, not at (0, 0).
  bool hasPosition = false;
  float value = 0.0f;
  int player = 0;
  int index = 0;  // axis or button
};

namespace {
using Ev = Input::QueuedEvent;
bool isTouchEvent(Ev::Type t) {
  return t == Ev::Type::TouchBegin || t == Ev::Type::TouchMove || t == Ev::Type::TouchEnd ||
         t == Ev::Type::TouchCancel;
}
}  // namespace

Input::Input(Engine& engine, InputBackendKind backend) : engine_(engine), backend_(backend) {
  if (backend_ == InputBackendKind::Sdl) sdl_ = openSdl(*this);
}

Input::~Input() = default;

Input& installInput(Engine& engine, InputBackendKind backend) {
  return engine.addSubsystem(std::make_unique<Input>(engine, backend));
}

// ---- queries --------------------------------------------------------------------------------

namespace {
std::size_t bit(Key k) { return static_cast<std::size_t>(k); }
}  // namespace

bool Input::keyHeld(Key key) const { return held_.test(bit(key)); }
bool Input::keyPressed(Key key) const { return pressed_.test(bit(key)); }
bool Input::keyReleased(Key key) const { return released_.test(bit(key)); }

std::optional<Key> Input::lookup(std::string_view name) const {
  auto key = keyFromName(name);
  // The set remembers names already reported, so a query repeated each frame logs one error. The
  // "key:" prefix keeps these apart from the axis names in the same set.
  if (!key && reportedNames_.insert("key:" + std::string(name)).second)
    engine_.log().error("Input: unknown key \"" + std::string(name) + "\"");
  return key;
}

bool Input::keyHeld(std::string_view name) const {
  auto k = lookup(name);
  return k && keyHeld(*k);
}
bool Input::keyPressed(std::string_view name) const {
  auto k = lookup(name);
  return k && keyPressed(*k);
}
bool Input::keyReleased(std::string_view name) const {
  auto k = lookup(name);
  return k && keyReleased(*k);
}

// A touch that ended stays findable until the next onInput() removes it. The pointer goes into
// touches_, so don't keep it past that call.
const Touch* Input::findTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// The stronger of keyboard and stick wins, and the keyboard wins a tie: D held with the stick at
// -0.5 gives 1. Opposite keys cancel to 0, which leaves the stick in charge.
float Input::axis(std::string_view name) const {
  auto keys = [this](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0.0f;
    if (keyHeld(pos1) || keyHeld(pos2)) v += 1.0f;
    if (keyHeld(neg1) || keyHeld(neg2)) v -= 1.0f;
    return v;
  };
  auto combine = [](float a, float b) {
    return std::clamp(std::abs(a) >= std::abs(b) ? a : b, -1.0f, 1.0f);
  };
  if (name == "Horizontal")
    return combine(keys(Key::Left, Key::A, Key::Right, Key::D), controllerAxis(ControllerAxis::LeftX));
  if (name == "Vertical")
    return combine(keys(Key::Down, Key::S, Key::Up, Key::W), controllerAxis(ControllerAxis::LeftY));
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return scroll_ * kMouseAxisScale;
  if (reportedNames_.insert("axis:" + std::string(name)).second)
    engine_.log().error("Input: unknown axis \"" + std::string(name) + "\"");
  return 0.0f;
}

// Gives null for a player number out of range and for an unconnected pad, so the queries built on
// it read both as no input.
const Input::ControllerState* Input::controller(int player) const {
  if (player < 0 || player >= kMaxControllers) return nullptr;
  const ControllerState& c = controllers_[static_cast<std::size_t>(player)];
  return c.connected ? &c : nullptr;
}

int Input::controllerCount() const {
  return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(),
                                        [](const ControllerState& c) { return c.connected; }));
}

float Input::controllerAxis(ControllerAxis axis, int player) const {
  const ControllerState* c = controller(player);
  if (!c || axis == ControllerAxis::Count) return 0.0f;
  float v = c->axes[static_cast<std::size_t>(axis)];
  if (axis == ControllerAxis::TriggerLeft || axis == ControllerAxis::TriggerRight)
    return std::clamp(v, 0.0f, 1.0f);
  float m = std::abs(v);
  if (m < kStickDeadZone) return 0.0f;
  // Rescales what lies beyond the dead zone so the output starts at 0 and not with a jump. With a
  // dead zone of 0.2, for instance, 0.6 would give 0.4 / 0.8 = 0.5. Triggers skip this and are
  // only clamped to 0..1.
  return std::copysign(std::min(1.0f, (m - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

bool Input::controllerButton(ControllerButton button, int player) const {
  const ControllerState* c = controller(player);
  return c && button != ControllerButton::Count && c->held.test(static_cast<std::size_t>(button));
}

bool Input::controllerButtonPressed(ControllerButton button, int player) const {
  const ControllerState* c = controller(player);
  return c && button != ControllerButton::Count && c->pressed.test(static_cast<std::size_t>(button));
}

// ---- injection ------------------------------------------------------------------------------

void Input::push(QueuedEvent e) { queue_.push_back(e); }

void Input::keyDown(Key key) {
  // Unknown and Count are no real keys; they are stopped here because apply() uses the key as a
  // bit index unchecked.
  if (key != Key::Unknown && key != Key::Count) push({Ev::Type::KeyDown, key});
}
void Input::keyUp(Key key) {
  if (key != Key::Unknown && key != Key::Count) push({Ev::Type::KeyUp, key});
}
// Reports an unknown name through the return value alone; unlike the queries it logs nothing.
bool Input::keyDown(std::string_view name) {
  auto k = keyFromName(name);
  if (k) keyDown(*k);
  return k.has_value();
}
bool Input::keyUp(std::string_view name) {
  auto k = keyFromName(name);
  if (k) keyUp(*k);
  return k.has_value();
}

namespace {
Ev touchEvent(Ev::Type type, int fingerId, const Vec2* position) {
  Ev e{type};
  e.finger = fingerId;
  if (position) {
    e.position = *position;
    e.hasPosition = true;
  }
  return e;
}
}  // namespace

void Input::touchBegin(int fingerId, Vec2 position) {
  push(touchEvent(Ev::Type::TouchBegin, fingerId, &position));
}
void Input::touchMove(int fingerId, Vec2 position) {
  push(touchEvent(Ev::Type::TouchMove, fingerId, &position));
}
void Input::touchEnd(int fingerId) { push(touchEvent(Ev::Type::TouchEnd, fingerId, nullptr)); }
void Input::touchEnd(int fingerId, Vec2 position) {
  push(touchEvent(Ev::Type::TouchEnd, fingerId, &position));
}
void Input::touchCancel(int fingerId) { push(touchEvent(Ev::Type::TouchCancel, fingerId, nullptr)); }

void Input::mouseMove(Vec2 position) {
  Ev e{Ev::Type::MouseMove};
  e.position = position;
  push(e);
  // Holds the newest queued position, which runs ahead of mouse_ until onInput(). A press queued
  // right after a move therefore begins its touch at the new place.
  mouseQueued_ = position;
  if (mouseDownQueued_) touchMove(0, position);
}

void Input::mouseButton(bool down) {
  // Compares with the queued state and not the applied one, so a repeated down or up adds neither
  // a button event nor a second touch.
  if (down == mouseDownQueued_) return;
  mouseDownQueued_ = down;
  Ev e{Ev::Type::MouseButton};
  e.value = down ? 1.0f : 0.0f;
  push(e);
  if (down)
    touchBegin(0, mouseQueued_);
  else
    touchEnd(0, mouseQueued_);
}

void Input::mouseScroll(float notches) {
  Ev e{Ev::Type::MouseScroll};
  e.value = notches;
  push(e);
}

void Input::setControllerConnected(int player, bool connected) {
  Ev e{Ev::Type::PadConnect};
  e.player = player;
  e.value = connected ? 1.0f : 0.0f;
  push(e);
}
void Input::setControllerAxis(ControllerAxis axis, float value, int player) {
  Ev e{Ev::Type::PadAxis};
  e.player = player;
  e.index = static_cast<int>(axis);
  e.value = value;
  push(e);
}
void Input::controllerButtonDown(ControllerButton button, int player) {
  Ev e{Ev::Type::PadButtonDown};
  e.player = player;
  e.index = static_cast<int>(button);
  push(e);
}
void Input::controllerButtonUp(ControllerButton button, int player) {
  Ev e{Ev::Type::PadButtonUp};
  e.player = player;
  e.index = static_cast<int>(button);
  push(e);
}

// Queues releases instead of clearing state, so the game sees them through the usual frame steps.
// The queue is copied for the key loop because keyUp() appends to it, which could invalidate the
// iteration. A surplus release does no harm: apply() ignores an up for a key that isn't held.
void Input::releaseAll() {
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (held_.test(i)) keyUp(static_cast<Key>(i));
  // Keys and touches still in the queue go too.
  for (const Ev& e : std::vector<Ev>(queue_))
    if (e.type == Ev::Type::KeyDown) keyUp(e.key);
  std::vector<int> fingers;
  for (const Touch& t : touches_) fingers.push_back(t.fingerId);
  for (const Ev& e : queue_)
    if (e.type == Ev::Type::TouchBegin) fingers.push_back(e.finger);
  // A finger can be both down and waiting in the queue; sorting and removing duplicates gives it a
  // single cancel.
  std::sort(fingers.begin(), fingers.end());
  fingers.erase(std::unique(fingers.begin(), fingers.end()), fingers.end());
  for (int f : fingers) touchCancel(f);
  if (mouseDownQueued_) {
    // Done by hand and not through mouseButton(), which would queue a touch end for finger 0
    // although that finger has just been cancelled. The event's value stays 0, meaning up.
    mouseDownQueued_ = false;
    Ev e{Ev::Type::MouseButton};
    push(e);
  }
  for (int p = 0; p < kMaxControllers; ++p)
    for (std::size_t b = 0; b < static_cast<std::size_t>(ControllerButton::Count); ++b)
      if (controllers_[static_cast<std::size_t>(p)].held.test(b))
        controllerButtonUp(static_cast<ControllerButton>(b), p);
}

void Input::setScreenSize(int width, int height) {
  // Each side is at least 1, so a 0 by 0 window is stored as 1 by 1.
  screen_ = Vec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
}

// ---- the frame ------------------------------------------------------------------------------

void Input::onInput() {
  // Edges and deltas last for one frame, so they are cleared before new events are applied. Held
  // keys, held buttons and stick values carry over.
  pressed_.reset();
  released_.reset();
  for (ControllerState& c : controllers_) c.pressed.reset();
  mouseDelta_ = Vec2(0.0f);
  scroll_ = 0.0f;
  // Touches that ended last frame are gone; the rest stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }

  std::vector<QueuedEvent> events;
  // Swapping leaves queue_ empty, so afterwards it holds only what this frame deferred.
  events.swap(queue_);
  std::vector<QueuedEvent> deferred;
  for (const QueuedEvent& e : events) apply(e, deferred);
  // What must wait for the next frame goes back to the front of the queue.
  queue_.insert(queue_.begin(), deferred.begin(), deferred.end());
}

// Applies one event or appends it to deferred. If down, up, down of one key arrive together, the
// first frame takes the down, the second the up and the third the last down: the up waits for
// pressed_ to clear, and the second down waits first behind the up and then for released_.
void Input::apply(const QueuedEvent& e, std::vector<QueuedEvent>& deferred) {
  // Once an event of a key or finger waits, the later ones of it wait behind it.
  auto waiting = [&](auto same) { return std::any_of(deferred.begin(), deferred.end(), same); };
  switch (e.type) {
    case Ev::Type::KeyDown:
    case Ev::Type::KeyUp: {
      std::size_t k = bit(e.key);
      bool down = e.type == Ev::Type::KeyDown;
      if (waiting([&](const Ev& d) { return !isTouchEvent(d.type) && d.key == e.key &&
                                            (d.type == Ev::Type::KeyDown || d.type == Ev::Type::KeyUp); }) ||
          (!down && pressed_.test(k)) || (down && released_.test(k))) {
        deferred.push_back(e);  // a press and its release land in different frames
        return;
      }
      // A down for a key already held, such as a key repeat, changes nothing, so keyPressed() is
      // true only in the frame the press is applied.
      if (down && !held_.test(k)) {
        held_.set(k);
        pressed_.set(k);
      } else if (!down && held_.test(k)) {
        held_.reset(k);
        released_.set(k);
      }
      return;
    }
    case Ev::Type::TouchBegin:
    case Ev::Type::TouchMove:
    case Ev::Type::TouchEnd:
    case Ev::Type::TouchCancel: {
      // Other fingers are not held up; only this finger's begin, moves and end must keep their
      // order.
      if (waiting([&](const Ev& d) { return isTouchEvent(d.type) && d.finger == e.finger; })) {
        deferred.push_back(e);
        return;
      }
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.fingerId == e.finger; });
      Touch* t = it == touches_.end() ? nullptr : &*it;
      if (e.type == Ev::Type::TouchBegin) {
        if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
          deferred.push_back(e);  // the same finger again: next frame, after this end is seen
          return;
        }
        if (t) {  // already down: a move
          // Adds up over the frame: a finger at x = 10 that goes to 14 and then 20 reports a delta
          // of 10.
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          // Began must survive, or the game would miss the start of the touch.
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
          return;
        }
        Touch n;
        n.fingerId = e.finger;
        n.phase = TouchPhase::Began;
        // startPosition is set here and left alone by later moves, so it keeps the place where the
        // touch began.
        n.position = n.startPosition = e.position;
        touches_.push_back(n);
        return;
      }
      // Moves and ends for a finger that isn't down are dropped, including a second end in the
      // same frame.
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
      if (e.type == Ev::Type::TouchMove) {
        if (t->phase == TouchPhase::Began) {
          t->position = e.position;  // a new touch reports no movement in its first frame
        } else {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          t->phase = TouchPhase::Moved;
        }
        return;
      }
      // A begin and end queued together span two frames: Began in the first, Ended in the second,
      // and the touch is removed at the start of the third.
      if (t->phase == TouchPhase::Began) {
        deferred.push_back(e);  // let the press be seen for a frame
        return;
      }
      if (e.hasPosition) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.type == Ev::Type::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      return;
    }
    case Ev::Type::MouseMove:
      // Measured from the last applied position, so several moves in a frame sum to the whole
      // distance.
      mouseDelta_ += e.position - mouse_;
      mouse_ = e.position;
      return;
    case Ev::Type::MouseButton:
      // Not deferred as keys are: a down and up in one frame leave this false. The touch with
      // finger 0 is what shows such a quick click.
      mouseDown_ = e.value != 0.0f;
      return;
    case Ev::Type::MouseScroll:
      scroll_ += e.value;
      return;
    case Ev::Type::PadConnect:
    case Ev::Type::PadAxis:
    case Ev::Type::PadButtonDown:
    case Ev::Type::PadButtonUp: {
      // The injection methods queue player and index unchecked, so the range tests before array
      // access are made here.
      if (e.player < 0 || e.player >= kMaxControllers) return;
      ControllerState& c = controllers_[static_cast<std::size_t>(e.player)];
      if (e.type == Ev::Type::PadConnect) {
        // Connecting and disconnecting both start from a blank state, so no held button or tilted
        // stick outlives a change of pad.
        c = ControllerState{};
        c.connected = e.value != 0.0f;
        return;
      }
      c.connected = true;  // input from a pad means it is there (injected runs skip connecting)
      if (e.type == Ev::Type::PadAxis) {
        if (e.index >= 0 && e.index < static_cast<int>(ControllerAxis::Count))
          c.axes[static_cast<std::size_t>(e.index)] = std::clamp(e.value, -1.0f, 1.0f);
        return;
      }
      if (e.index < 0 || e.index >= static_cast<int>(ControllerButton::Count)) return;
      auto b = static_cast<std::size_t>(e.index);
      // A repeated down sets no new press. The release leaves pressed set, so a button tapped
      // within one frame still reads as pressed though no longer held.
      if (e.type == Ev::Type::PadButtonDown && !c.held.test(b)) {
        c.held.set(b);
        c.pressed.set(b);
      } else if (e.type == Ev::Type::PadButtonUp) {
        c.held.reset(b);
      }
      return;
    }
  }
}

void Input::onFocus(bool focused) {
  // The releases are only queued here and take effect at the next onInput(). Regaining focus does
  // nothing, so a key still held down needs a new down event.
  if (!focused) releaseAll();
}

}  // namespace cl
