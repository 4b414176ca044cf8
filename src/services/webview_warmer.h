#pragma once

#include <atomic>
#include <memory>

#include "platform/engine/class_values.h"
#include "platform/engine/routine.h"

namespace cl {

class Engine;

// Creates the platform's web view once, early, so that the first advertisement opens faster:
// a task on the platform's UI thread calls the warm-up plugin, and a routine on the run's
// CoroutineRunner waits for it. Its state lives for the run.
class WebviewWarmer {
 public:
  WebviewWarmer() = delete;

  // Written by the UI thread's task, read by the main thread once a frame: atomic.
  struct TaskFlags {
    std::atomic<bool> isWebViewWarmedUp{false};
    std::atomic<bool> isExceptionOccurred{false};
  };

  // The routine ended after the web view was created.
  static inline ClassValue<bool> isWarmedUP{false};

  static bool isWebViewWarmedUp();
  static bool isExceptionOccurred();
  static bool IsOpertaionCompleted() { return isWarmedUP || isExceptionOccurred(); }

  // Starts the warm-up routine on CoroutineRunner's instance. Without a runner nothing could
  // wait for the task, so the warm-up counts as failed (an error line) and the splash goes on.
  static void PreWarming(Engine& engine);

 private:
  static Routine warmUp(Engine* engine, std::shared_ptr<TaskFlags> flags);
  static std::shared_ptr<TaskFlags> flags();

  static inline ClassValue<std::shared_ptr<TaskFlags>> flags_{};
};

}  // namespace cl
