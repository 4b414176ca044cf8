/*
 * Counts a level down by a chain of one-second routines: Wait sleeps, CountDown takes a second off
 * and starts the next Wait. The chain ends on expiry, when check is off, or when the shared
 * LevelFailedScript::flag shows that the level is already decided. The text is rebuilt on each
 * update, apart from the ticks.
 */
#include "play/time_counter.h"

#include <charconv>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "play/game_controller.h"
#include "play/level_failed_script.h"

namespace cl {

void TimeCounter::reflect(TypeBuilder<TimeCounter>& t) {
  t.field("TimerText", &TimeCounter::TimerText)
      .field("Minutes", &TimeCounter::Minutes)
      .field("Seconds", &TimeCounter::Seconds)
      .field("timeup", &TimeCounter::timeup)
      .field("check", &TimeCounter::check)
      .method("StartTime", &TimeCounter::StartTime)
      .method("CountDown", &TimeCounter::CountDown)
      .method("MinusMinute", &TimeCounter::MinusMinute)
      .method("MinusSeconds", &TimeCounter::MinusSeconds)
      .method("StopTimer", &TimeCounter::StopTimer);
}

void TimeCounter::onStart() {
  check = true;
  startTick();
}

bool TimeCounter::tickPending() const {
  return tick_.valid() && engine().routines().running(tick_);
}

void TimeCounter::startTick() {
  tick_ = startRoutine(Wait());
}

void TimeCounter::StartTime() {
  if (!expired_ && !tickPending()) startTick();
}

Routine TimeCounter::Wait() {
  co_await waitSeconds(1.0f);
  // Cleared before CountDown, which would otherwise take this still running routine for a pending
  // tick and not start the next one.
  tick_ = {};
  CountDown();
}

void TimeCounter::CountDown() {
  if (!check || expired_) return;
  // Borrows a minute: 3:00 becomes 2:60 here and 2:59 after the subtraction below.
  if (Seconds <= 0.0f) {
    Minutes -= 1.0f;
    Seconds = 60.0f;
  }
  if (Minutes >= 0.0f) Seconds -= 1.0f;
  if (Minutes <= 0.0f && Seconds <= 0.0f && LevelFailedScript::flag) {
    if (SceneObject* t = timeup.get()) t->setActive(true);
    // Claims the level's outcome, so a water volume entered afterwards cannot fail it again.
    LevelFailedScript::flag = false;
    if (GameController* gc = GameController::_instance->get()) gc->AllSoundOff();
    Minutes = Seconds = 0.0f;
    expired_ = true;
    return;
  }
  if (LevelFailedScript::flag && !tickPending()) startTick();
}

namespace {
// The default float formatting: whole numbers as plain integers, others as the shortest
// decimal that reads back the same.
std::string formatNumber(float value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}
}  // namespace

std::string TimeCounter::display(float minutes, float seconds, const std::string& previous) {
  // The later of the two overlapping rules wins, so 9.5 reads "m:9.5".
  if (seconds > 9.0f) return formatNumber(minutes) + ":" + formatNumber(seconds);
  if (seconds < 10.0f) return formatNumber(minutes) + ":0" + formatNumber(seconds);
  // Every ordinary number passes one of the two tests; only a NaN gets here and keeps the old
  // text.
  return previous;
}

void TimeCounter::onUpdate() {
  if (Text* t = TimerText.get()) t->setText(display(Minutes, Seconds, t->text));
}

}  // namespace cl
