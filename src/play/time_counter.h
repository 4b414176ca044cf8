#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/text.h"

namespace cl {

class SceneObject;

// The Winter levels' countdown, on the controller's object and enabled only there. One tick
// routine at a time counts a second of game time; pause clears `check`, resume calls StartTime.
class TimeCounter : public Behaviour {
 public:
  Ref<Text> TimerText;
  float Minutes = 0.0f;
  float Seconds = 0.0f;
  Ref<SceneObject> timeup;
  bool check = false;

  static void reflect(TypeBuilder<TimeCounter>& t);

  void onStart() override;
  void onUpdate() override;

  // Starts a tick unless one is already waiting, so resuming never adds a second clock; an
  // expired countdown stays at 0:00.
  void StartTime();
  void CountDown();
  void MinusMinute() { Minutes -= 1.0f; }
  void MinusSeconds() { Seconds -= 1.0f; }
  void StopTimer() { Minutes = Seconds = 0.0f; }

  bool tickPending() const;
  // "4:05", "3:30": the numbers as the default float formatting writes them.
  static std::string display(float minutes, float seconds, const std::string& previous);

 private:
  Routine Wait();
  void startTick();

  RoutineHandle tick_;
  bool expired_ = false;  // ran out: no tick starts again
};

}  // namespace cl
