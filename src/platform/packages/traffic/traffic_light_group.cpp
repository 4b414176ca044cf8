/*
 * Turns one clock into the states of a junction's signals. Start places the clock within the
 * cycle, each update moves it on and wraps it, and both then push out the states that belong to
 * that time. Cycle length and state lookup both count negative durations as zero, so they agree on
 * how long a slot is.
 */
#include "platform/packages/traffic/traffic_light_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void TrafficLightGroup::reflect(TypeBuilder<TrafficLightGroup>& t) {
  t.field("signals", &TrafficLightGroup::signals)
      .field("greenTime", &TrafficLightGroup::greenTime)
      .field("yellowTime", &TrafficLightGroup::yellowTime)
      .field("allRedTime", &TrafficLightGroup::allRedTime)
      .field("startOffset", &TrafficLightGroup::startOffset);
}

float TrafficLightGroup::cycleLength() const {
  float slot = std::max(0.0f, greenTime) + std::max(0.0f, yellowTime) + std::max(0.0f, allRedTime);
  return slot * static_cast<float>(signals.size());
}

// Slots lie end to end. With 25 s green, 5 s yellow, no all-red time and two signals, t = 40 is 10
// s into signal 1's slot (green) and past the 30 s of signal 0 (red).
SignalState TrafficLightGroup::stateAt(std::size_t index, float t) const {
  float green = std::max(0.0f, greenTime), yellow = std::max(0.0f, yellowTime);
  float slot = green + yellow + std::max(0.0f, allRedTime);
  if (slot <= 0.0f) return SignalState::Red;
  float start = slot * static_cast<float>(index);
  float into = t - start;
  if (into < 0.0f || into >= green + yellow) return SignalState::Red;
  return into < green ? SignalState::Green : SignalState::Yellow;
}

void TrafficLightGroup::onStart() {
  if (cycleLength() <= 0.0f && !signals.empty())
    log().error("TrafficLightGroup " + object().path() +
                ": greenTime, yellowTime and allRedTime are all 0; every signal stays red");
  float cycle = cycleLength();
  // An offset beyond the cycle wraps, 70 in a cycle of 60 giving 10; a negative one counts as 0.
  clock_ = cycle > 0.0f ? std::fmod(std::max(0.0f, startOffset), cycle) : 0.0f;
  apply();
}

void TrafficLightGroup::onUpdate() {
  float cycle = cycleLength();
  // With a zero cycle, fmod would turn the clock into NaN.
  if (cycle <= 0.0f) return;
  clock_ = std::fmod(clock_ + time().deltaTime, cycle);
  apply();
}

void TrafficLightGroup::apply() {
  for (std::size_t i = 0; i < signals.size(); ++i) {
    TrafficSignal* s = signals[i].get();
    // An empty entry is skipped but keeps its slot, during which the other signals show red.
    if (!s) continue;
    SignalState want = stateAt(i, clock_);
    if (s->state != want) s->setState(want);
  }
}

}  // namespace cl
