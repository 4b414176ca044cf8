#pragma once

#include <mutex>
#include <string>

#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "state/singleton_quit_guard.h"

namespace cl {

// Gives a behaviour type T one instance: Instance(engine) finds or creates it, a second T
// destroys its own object on creation, and the instance survives scene loads. The engine is
// the context the instance lives in, so the class-wide getter takes it.
template <class T>
class Singleton : public Behaviour {
 public:
  // Registered instance; reads as none once the engine has destroyed it.
  static inline ClassValue<Ref<T>> _instance{};
  // Taken by Instance; recursive so that a T created under it may ask again on this thread.
  static inline std::recursive_mutex _lock;
  // While true, Instance refuses to find or create (raised on shutdown by SingletonQuitGuard).
  static inline ClassValue<bool> applicationIsQuitting{false};

  static T* Instance(Engine& engine);

  // Registration and duplicate removal; subclasses that override it call this one.
  void onCreate() override;
  // Called once this object is the registered instance; empty here.
  virtual void Init() {}
  // Does nothing; it is not chained, so a subclass may replace it freely.
  void onDestroy() override {}

 private:
  static const std::string& typeName(Engine& engine) {
    return engine.types().template require<T>().name;
  }
};

template <class T>
T* Singleton<T>::Instance(Engine& engine) {
  SingletonQuitGuard::watch(engine, applicationIsQuitting);
  if (applicationIsQuitting) {
    engine.log().warning(
        "[Singleton] Instance '" + typeName(engine) +
        "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(_lock);
  if (!_instance->get()) {
    T* found = engine.template findObjectOfType<T>();
    _instance = Ref<T>(found);
    // Counted as the lookup finds them: active objects only.
    if (engine.template findObjectsOfType<T>().size() > 1) {
      engine.log().error(
          "[Singleton] Something went really wrong  - there should never be more than 1 "
          "singleton! Reopening the scene might fix it.");
      return _instance->get();
    }
    if (!found) {
      SceneObject* holder = engine.createObject("(singleton) " + typeName(engine));
      engine.markPersistent(holder);
      T* created = holder->template addComponent<T>();  // its onCreate registers it
      _instance = Ref<T>(created);
    } else {
      engine.log().plain("[Singleton] Using instance already created: " + found->object().name());
    }
  }
  return _instance->get();
}

template <class T>
void Singleton<T>::onCreate() {
  SingletonQuitGuard::watch(engine(), applicationIsQuitting);
  T* self = static_cast<T*>(this);
  if (!_instance->get()) {
    _instance = Ref<T>(self);
    Init();
  } else if (_instance->get() != self) {
    engine().destroy(&object());
  } else {
    Init();
  }
  engine().markPersistent(&object());
}

}  // namespace cl
