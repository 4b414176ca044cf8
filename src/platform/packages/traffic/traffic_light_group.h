#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/traffic/traffic_signal.h"

namespace cl {

// The signals of one junction, given right of way in list order: each in turn shows green for
// `greenTime` and yellow for `yellowTime` seconds of game time while all others show red, then
// every signal shows red for `allRedTime` before the next one's turn. `startOffset` shifts
// where in the cycle the group begins, so neighbouring junctions need not switch together.
class TrafficLightGroup : public Behaviour {
 public:
  std::vector<Ref<TrafficSignal>> signals;
  float greenTime = 25.0f;
  float yellowTime = 5.0f;
  float allRedTime = 0.0f;
  float startOffset = 0.0f;

  static void reflect(TypeBuilder<TrafficLightGroup>& t);

  // Seconds of one whole round through every signal.
  float cycleLength() const;
  // Where the group is in its cycle, in [0, cycleLength()).
  float cycleTime() const { return clock_; }
  // What the signal at `index` shows at cycle time `t`.
  SignalState stateAt(std::size_t index, float t) const;

  void onStart() override;
  void onUpdate() override;

 private:
  void apply();
  float clock_ = 0.0f;
};

}  // namespace cl
