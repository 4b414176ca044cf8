#pragma once

#include <functional>

#include "platform/engine/type_registry.h"
#include "state/singletons.h"

namespace cl {

// The run's host of waiting routines started by code that has no behaviour of its own (the
// web-view warm-up), and of actions put off to a later point of the frame.
class CoroutineRunner : public Singletons<CoroutineRunner> {
 public:
  using Action = std::function<void()>;

  static void reflect(TypeBuilder<CoroutineRunner>& t);

  // After the next physics step.
  void WaitForFixedUpdateAndExecute(Action action);
  // At the end of this frame.
  void WaitTillFrameEndAndExecute(Action action);
  // On the next frame.
  void WaitForUpdateAndExecute(Action action);
  // After `delay` real seconds.
  void WaitForRealTimeDelayAndExecute(Action action, float delay);
};

}  // namespace cl
