/*
 * Turns a plain callback into a routine that waits once, for the chosen point, and then calls it.
 * Each public method hands its action to the matching file-local routine and starts that on this
 * object.
 */
#include "services/coroutine_runner.h"

#include "platform/engine/reflection.h"

namespace cl {

namespace {

// The action is taken by value so that the coroutine frame owns it across the wait; a reference
// could dangle by then.
Routine afterPhysicsStep(CoroutineRunner::Action action) {
  co_await waitPhysicsStep();
  action();
}

Routine atFrameEnd(CoroutineRunner::Action action) {
  co_await waitEndOfFrame();
  action();
}

Routine onNextFrame(CoroutineRunner::Action action) {
  co_await nextFrame();
  action();
}

Routine afterRealSeconds(CoroutineRunner::Action action, float delay) {
  co_await waitRealSeconds(delay);
  action();
}

}  // namespace

void CoroutineRunner::reflect(TypeBuilder<CoroutineRunner>&) {}

void CoroutineRunner::WaitForFixedUpdateAndExecute(Action action) {
  startRoutine(afterPhysicsStep(std::move(action)));
}

void CoroutineRunner::WaitTillFrameEndAndExecute(Action action) {
  startRoutine(atFrameEnd(std::move(action)));
}

void CoroutineRunner::WaitForUpdateAndExecute(Action action) {
  startRoutine(onNextFrame(std::move(action)));
}

void CoroutineRunner::WaitForRealTimeDelayAndExecute(Action action, float delay) {
  startRoutine(afterRealSeconds(std::move(action), delay));
}

}  // namespace cl
