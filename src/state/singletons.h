#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace cl {

// The run-wide base: the first T created becomes Instance and its object survives scene
// changes; a later T destroys its own object. Unlike Singleton it never creates one: scene
// data places it where it is needed.
template <class T>
class Singletons : public Behaviour {
 public:
  static inline ClassValue<Ref<T>> Instance{};

  void onCreate() override {
    T* self = static_cast<T*>(this);
    if (T* live = Instance->get(); live && live != self) {
      engine().destroy(&object());
      return;
    }
    Instance = Ref<T>(self);
    engine().markPersistent(&object());
  }
};

}  // namespace cl
