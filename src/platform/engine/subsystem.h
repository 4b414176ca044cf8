#pragma once

namespace cl {

// A part of the platform (physics, audio, input, rendering, the store's persistence) that takes
// its turn at fixed points of the frame. The engine calls them in the order they were added.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void onInput() {}                   // after the clock
  virtual void onPhysicsStep(float /*dt*/) {}  // after behaviours' onPhysicsStep: simulate, report
  virtual void onAnimate() {}                 // after delayed calls, before onLateUpdate
  virtual void onRender() {}                  // draw; behaviours' onGui follows
  virtual void onPresent() {}                 // after the onGui pass
  virtual void onFrameEnd() {}                // after deferred destroys and any scene change
  virtual void onSceneChanging() {}           // before the old scene is torn down
  virtual void onSceneLoaded() {}             // after the new scene was built and created
  virtual void onFocus(bool /*focused*/) {}
  virtual void onPause(bool /*paused*/) {}
  virtual void onQuit() {}
};

}  // namespace cl
