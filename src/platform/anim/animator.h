#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"

namespace cl {

// Plays an AnimatorController on its object. Clips advance in scaled time (unscaled when
// `unscaledTime` is set) during the animation step of the frame, so they stand still while the
// game time scale is 0; a disabled animator holds its pose. Events fire once as the clip time
// crosses them (those at 0 as the state starts), again on every loop, never while time stands.
class Animator : public Behaviour {
 public:
  AssetRef<AnimatorController> controller;
  bool unscaledTime = false;

  static void reflect(TypeBuilder<Animator>& t);

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // Jumps to a state from its start; an unknown name is reported and changes nothing.
  void play(const std::string& state);
  // Restores every animated object to the pose captured when this animator first started,
  // resets the parameters and goes to the default state.
  void rebind();
  void resetToDefaultPose() { rebind(); }
  void setController(AssetRef<AnimatorController> c);

  std::string currentState() const;  // empty without a controller
  double stateTime() const { return stateTime_; }

  // One animation step; called by AnimationSystem.
  void advance(float dt);

  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  struct Target {
    std::string path;
    TransformRef transform;
    Vec3 position{0.0f};
    Quat rotation = identityQuat();
    Vec3 scale{1.0f};
    bool active = true;
  };
  struct BoundTrack {
    const AnimationTrack* track;
    int target;  // index into targets_, or -1 when the path found nothing
  };

  // Parameters and state for the current controller (any time); targets and their captured
  // pose (from the start on).
  void prepare();
  void capture();
  void enterState(int state);
  void applyPose();
  void fireEvents(double from, double to, bool includeStart);
  void fireEvent(std::size_t index, const AnimationEventDef& ev);
  bool transitionFits(const AnimatorTransition& t) const;
  bool reportOnce(const std::string& key);
  std::string where() const;

  AssetRef<AnimatorController> bound_;
  AssetRef<AnimatorController> posed_;
  std::vector<std::string> reportedNames_;
  std::vector<Target> targets_;
  std::vector<std::vector<BoundTrack>> stateTracks_;  // per clip
  std::vector<std::pair<std::string, bool>> params_;
  std::vector<std::uint8_t> reportedEvents_;  // per clip event, flattened
  std::vector<std::size_t> eventBase_;        // first flattened index of each clip
  int state_ = -1;
  double stateTime_ = 0.0;
  bool entered_ = false;     // the state has not had its first step yet
  std::uint64_t epoch_ = 0;  // bumped on every state entry, so events can see a jump
};

}  // namespace cl
