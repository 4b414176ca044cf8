#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/delayed_calls.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/subsystem.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"

namespace cl {

class SceneObject;
class SceneLoader;

// A loaded scene: its name and its root objects in order.
struct Scene {
  std::string name;
  std::vector<SceneObject*> roots;
  bool persistent = false;
};

// An asynchronous scene load: parsed off the frame thread, swapped in at the end of a frame.
// A load whose activation is held waits, parsed, until it is let go; it then swaps in at the
// end of that frame, waiting for the parse if that is still running (the hold, a loading
// screen's minimum time, has normally covered it), so that the frame it lands in does not
// depend on the worker's speed.
struct SceneLoad {
  std::string name;
  bool done = false;
  bool failed = false;
  bool parsed = false;  // the document is ready (set at a frame end)
  bool allowActivation = true;
  std::string error;
  // 0 while parsing, 0.9 parsed and waiting to swap in, 1 done.
  float progress() const { return done ? 1.0f : parsed ? 0.9f : 0.0f; }
};

struct EngineConfig {
  std::filesystem::path assetRoot = "assets";
  std::shared_ptr<Clock> clock;  // a real clock when none is given
  bool echoLog = true;
  // An asynchronous scene swaps in at the first frame end after its parse, which runs beside
  // the frames; with this set the frame end waits for the parse, so that a script on a manual
  // clock sees the same game time whatever the machine's speed.
  bool waitForSceneParse = false;
};

// The engine context: every scene object, the frame loop, time, routines, delayed calls,
// types, assets, the log and the subsystems. Nothing of it is global, so each test runs a
// fresh engine; creating one resets the class-wide game values (a new program run).
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  TypeRegistry& types() { return types_; }
  Log& log() { return log_; }
  const Time& time() const { return time_; }
  Assets& assets() { return assets_; }
  Clock& clock() { return *clock_; }
  ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayed_; }
  // Continuations handed over by other threads; run each frame after the delayed calls.
  MainThreadQueue& mainThread() { return mainThread_; }

  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }

  // ---- objects ----
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // Destruction happens at the end of the frame; until then the object still reads as live.
  void destroy(SceneObject* object);
  void destroy(Component* component);
  // The object (a root, or the root above it) survives scene changes.
  void markPersistent(SceneObject* object);

  SceneObject* find(std::string_view path) const;        // "/Root/Child"; inactive objects too
  SceneObject* findByName(std::string_view name) const;  // first active object of that name
  SceneObject* findWithTag(std::string_view tag) const;  // first active object with that tag
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  // Depth first over the active scene, then the persistent objects.
  void forEachObject(const std::function<void(SceneObject&)>& fn) const;
  std::vector<SceneObject*> roots() const;
  std::size_t objectCount() const { return objects_.size(); }

  // ---- scenes and prefabs ----
  const std::string& sceneName() const { return active_.name; }
  Scene& activeScene() { return active_; }
  bool sceneExists(const std::string& name) const;
  // Replaces the active scene now (start-up, tests). False and an error line when it fails.
  bool loadSceneNow(const std::string& name, std::string* error = nullptr);
  bool loadSceneFromText(const std::string& name, const std::string& json,
                         std::string* error = nullptr);
  // Replaces the active scene at the end of this frame.
  void loadScene(const std::string& name);
  std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
  // The asynchronous load not yet swapped in; none when there is none.
  const SceneLoad* pendingSceneLoad() const { return pendingAsync_.get(); }
  SceneObject* instantiate(const std::string& prefab, SceneObject* parent = nullptr,
                           std::string* error = nullptr);
  SceneObject* instantiate(const std::string& prefab, Vec3 position, Quat rotation,
                           SceneObject* parent = nullptr);
  SceneLoader& loader() { return *loader_; }

  // ---- frames ----
  // One frame: reads the clock, then runs every step of the frame order.
  void frame();
  // With a manual clock: `count` frames of `dt` seconds each.
  void runFrames(int count, double dt = 1.0 / 60.0);
  // With a manual clock: frames of `dt` until `seconds` of unscaled time have passed.
  void advance(double seconds, double dt = 1.0 / 60.0);
  std::uint64_t frameCount() const { return time_.frameCount; }

  // ---- subsystems and application events ----
  // Takes its place by its slot (see SubsystemSlot), after those of the same slot.
  template <class T>
  T& addSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    subsystemIndex_[std::type_index(typeid(T))] = s.get();
    insertSubsystem(std::move(s));
    return ref;
  }
  // The engine's T, made from `args` when there is none yet.
  template <class T, class... A>
  T& subsystemOrAdd(A&&... args) {
    if (T* s = subsystem<T>()) return *s;
    return addSubsystem(std::make_unique<T>(std::forward<A>(args)...));
  }
  template <class T>
  T* subsystem() const {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void notifyFocus(bool focused);
  void notifyPause(bool paused);
  void quit();  // asks the host to stop after this frame
  bool quitRequested() const { return quitRequested_; }
  void shutdown();  // tells the subsystems, then tears every scene down

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class SceneLoader;

  // Lifecycle of components, called by SceneObject and the loader.
  void registerComponent(Component& c);
  void createBehaviours(SceneObject& root);  // onCreate + onEnable below root, then queue starts
  void announceEnabled(Behaviour& b, bool enabled);
  void queueStart(Behaviour& b);
  void destroyNow(SceneObject& object);
  void destroyComponentNow(Component& c);
  void addRoot(SceneObject& object, Scene* scene);
  void removeRoot(SceneObject& object);

  // Steps of the frame.
  void runPendingStarts();
  void runPhysicsSteps();
  void runHandlers(std::vector<Behaviour*>& list, void (Behaviour::*handler)());
  void runDeferredDestroys();
  void runSceneChange();
  void replaceScene(const std::string& name, std::shared_ptr<const Json> doc, std::string* error);
  void compactLists();
  void insertSubsystem(std::unique_ptr<Subsystem> s);
  template <class F>
  void eachSubsystem(F&& f);
  bool isLive(const SceneObject* object) const;

  EngineConfig config_;
  std::shared_ptr<Clock> clock_;
  TypeRegistry types_;
  Log log_;
  Time time_;
  Assets assets_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  MainThreadQueue mainThread_;
  std::unique_ptr<SceneLoader> loader_;

  std::vector<std::shared_ptr<SceneObject>> objects_;  // owner of every object
  Scene active_;
  Scene persistent_;

  std::vector<Behaviour*> update_, lateUpdate_, physics_, gui_, pendingStart_;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  bool listsDirty_ = false;
  // Destroyed this frame; freed once no frame list points at them any more.
  std::vector<std::shared_ptr<SceneObject>> graveyard_;
  std::vector<std::shared_ptr<Component>> componentGraveyard_;

  std::string pendingScene_;
  std::shared_ptr<SceneLoad> pendingAsync_;
  bool pendingAsyncHeld_ = false;  // its activation was held at some frame end
  std::shared_ptr<const Json> pendingAsyncDoc_;
  struct AsyncParse;
  std::shared_ptr<AsyncParse> asyncParse_;

  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::unordered_map<std::type_index, Subsystem*> subsystemIndex_;

  double lastClock_ = 0.0;
  double physicsAccumulator_ = 0.0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace cl

#include "platform/engine/scene_object.h"

namespace cl {

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  forEachObject([&](SceneObject& o) {
    if (found || (!includeInactive && !o.activeInHierarchy())) return;
    found = o.getComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  forEachObject([&](SceneObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (T* t : o.getComponents<T>()) out.push_back(t);
  });
  return out;
}

}  // namespace cl
