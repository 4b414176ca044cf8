#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/arg.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace cl {

class Engine;

// One call set in the scene data: an operation of a component on some object, or, with the
// component "GameObject", the object's own "SetActive" (bool), so that data can show and hide
// objects (a dialog's close button) without a behaviour for it.
struct EventBinding {
  static constexpr const char* kObject = "GameObject";
  static constexpr const char* kSetActive = "SetActive";

  std::string target;     // object path as written in the data
  std::string component;  // type name
  std::string operation;
  Arg arg;  // fixed argument; none passes the event's own value, if any
  Ref<Component> resolved;
  Ref<SceneObject> resolvedObject;  // the target of a "GameObject" binding
};

// Scene-bound calls plus listeners added in code (button clicks, reward events, value changes).
class EventBase {
 public:
  std::vector<EventBinding> bindings;
  Engine* engine = nullptr;  // for reporting bindings that no longer fit

 protected:
  void invokeBindings(const Arg& value);
};

template <class... A>
class Event : public EventBase {
  static_assert(sizeof...(A) <= 1, "events carry no value or one");

 public:
  using Listener = std::function<void(A...)>;

  int addListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(A... args) {
    Arg value;
    if constexpr (sizeof...(A) == 1) value = Arg(args...);
    invokeBindings(value);
    auto snapshot = listeners_;  // listeners may add or remove listeners
    for (auto& [id, fn] : snapshot) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace cl
