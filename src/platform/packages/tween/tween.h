#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/tween/ease.h"

namespace cl {

class Transform;

enum class PunchKind { Rotation, Position, Scale };
inline constexpr std::array<std::string_view, 3> enumNames(PunchKind) {
  return {"PunchRotation", "PunchPosition", "PunchScale"};
}
enum class LoopType { Restart, Yoyo };
inline constexpr std::array<std::string_view, 2> enumNames(LoopType) {
  return {"Restart", "Yoyo"};
}

// A punch: the target's local rotation (Euler degrees), position or scale is kicked by `punch`
// and springs back, swinging `vibrato` half-waves that die out linearly, each swing to the far
// side `elasticity` (0..1) as wide as the one before it. It ends exactly at rest. Runs in
// scaled game time, advanced by the TweenSystem once per frame.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween(Transform& target, PunchKind kind, Vec3 punch, float duration, int vibrato,
        float elasticity);

  // Plays `count` times (-1: endlessly). Restart starts each loop from rest; Yoyo plays every
  // second loop backwards (for a punch the two look alike).
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  Tween& setEase(Ease ease);
  Tween& setDelay(float seconds);
  Tween& onComplete(std::function<void()> fn);

  void play() { paused_ = false; }
  void pause() { paused_ = true; }
  // Back to rest and from the start, playing.
  void restart();
  // Stops now; the target is put back at rest when `complete` (else left where it is).
  void kill(bool complete = false);

  bool isPlaying() const { return alive_ && !paused_; }
  bool isAlive() const { return alive_; }
  bool isComplete() const { return complete_; }
  int completedLoops() const { return loopsDone_; }
  float elapsed() const { return elapsed_; }
  PunchKind kind() const { return kind_; }
  Transform* target() const { return target_.get(); }
  Vec3 rest() const { return rest_; }

  // The punch offset at progress p in [0, 1].
  Vec3 offsetAt(float p) const;
  // Advances by dt seconds; false once the tween is dead (finished or its target is gone).
  bool advance(float dt);

 private:
  void applyAt(float p);
  void applyRest();

  TransformRef target_;
  PunchKind kind_;
  Vec3 punch_;
  float duration_;
  int vibrato_;
  float elasticity_;
  Ease ease_ = Ease::Linear;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  float delay_ = 0.0f;
  std::function<void()> onComplete_;

  Vec3 rest_{0.0f};
  Quat restRotation_ = identityQuat();
  float elapsed_ = 0.0f;
  float delayLeft_ = 0.0f;
  int loopsDone_ = 0;
  bool paused_ = false;
  bool alive_ = true;
  bool complete_ = false;
};

using TweenHandle = std::shared_ptr<Tween>;

// Punches started on the engine that owns `target`; the engine's TweenSystem drives them.
TweenHandle punchRotation(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
TweenHandle punchPosition(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
TweenHandle punchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);

}  // namespace cl
