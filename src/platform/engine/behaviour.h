#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace cl {

class Collider;
struct Collision;
class Log;
struct Time;

// Which per-frame handlers a type overrides; the engine keeps a list per handler so that a
// frame costs nothing for behaviours that do not take part.
enum HandlerBits : std::uint32_t {
  kHandlesUpdate = 1u << 0,
  kHandlesLateUpdate = 1u << 1,
  kHandlesPhysicsStep = 1u << 2,
  kHandlesGui = 1u << 3,
};

// A component with an enabled flag, lifecycle and frame handlers, routines and delayed calls.
// Handlers must stay public so that the registry can see which ones a type overrides.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and created.
  bool isActiveAndEnabled() const { return announcedEnabled_; }

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onPhysicsStep() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollision(const Collision&) {}
  virtual void onGui() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // The window lost or won the focus; the application went to the background (minimised) or
  // came back. Only active and enabled behaviours hear them.
  virtual void onApplicationFocus(bool /*focused*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Waiting routines. A routine runs at once up to its first wait; it stops when this behaviour
  // is disabled or destroyed. Starting one while inactive logs an error and does nothing.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();
  std::size_t runningRoutines() const { return routineSlots_.size(); }

  // Delayed call of one of this type's registered operations, after scaled seconds.
  void invoke(std::string_view operation, float seconds);
  void cancelInvoke();
  void cancelInvoke(std::string_view operation);
  bool isInvoking(std::string_view operation) const;

  // Shortcuts to the engine.
  const Time& time() const;
  Log& log() const;

 protected:
  Behaviour() = default;

 private:
  friend class Engine;
  friend class SceneObject;
  friend class RoutineScheduler;
  friend class SceneLoader;
  void refreshEnabledState();

  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool announcedEnabled_ = false;
  bool dead_ = false;
  bool startQueued_ = false;
  std::uint32_t handlers_ = 0;
  std::vector<std::uint32_t> routineSlots_;
};

}  // namespace cl
