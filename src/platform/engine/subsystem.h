#pragma once

namespace cl {

// Where a subsystem takes its turn. In every step of the frame, and for every scene, focus,
// pause and quit notice, the engine calls the subsystems in this order, whatever order they
// were installed in; subsystems of one slot keep the order they were added in.
enum class SubsystemSlot {
  Store,     // settings persistence: writes before anything else hears of a pause or a quit
  Services,  // analytics, the OS bridge and its user-interface thread, the service stand-ins
  Window,    // the renderer: pumps the window's events before input applies them
  Input,     // applies window and injected input
  Ui,        // hands touches to the widgets in the frame they happen; lays canvases out
  Controls,  // the vehicle package's on-screen and device controls
  Physics,
  Animation,  // animators, after the layout
  Tween,
  Audio,
  Game,  // the game's own subsystems, and any that does not say
};

// A part of the platform (physics, audio, input, rendering, the store's persistence) that takes
// its turn at fixed points of the frame, in the order of its slot.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual SubsystemSlot slot() const { return SubsystemSlot::Game; }
  virtual void onInput() {}                    // after the clock
  virtual void onPhysicsStep(float /*dt*/) {}  // after behaviours' onPhysicsStep: simulate, report
  virtual void onAnimate() {}                  // after delayed calls, before onLateUpdate
  virtual void onRender() {}                   // draw; behaviours' onGui follows
  virtual void onPresent() {}                  // after the onGui pass
  virtual void onFrameEnd() {}                 // after deferred destroys and any scene change
  virtual void onSceneChanging() {}            // before the old scene is torn down
  virtual void onSceneLoaded() {}              // after the new scene was built and created
  virtual void onFocus(bool /*focused*/) {}
  virtual void onPause(bool /*paused*/) {}
  virtual void onQuit() {}
};

}  // namespace cl
