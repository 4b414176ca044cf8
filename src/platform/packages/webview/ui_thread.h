#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;
class Log;

// The platform's user-interface thread: one thread that runs posted tasks in order. Work that
// the platform insists on doing there (creating a web view, showing a toast) is posted to it;
// the task tells the main thread it is done through flags the main thread polls.
class UiThread : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  explicit UiThread(Log& log) : log_(log) {}
  ~UiThread() override;
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // The engine's UI thread, added on first use (the thread itself starts with the first task).
  static UiThread& of(Engine& engine);
  // True on a UI thread.
  static bool isCurrent();

  // Queues a task; false (and the task dropped) once the thread has been stopped.
  bool post(std::function<void()> task);
  // Blocks until every task posted so far has run. Not for the frame thread in play: tools,
  // tests and shutdown.
  void waitIdle();
  // Nothing queued and no task running.
  bool idle() const;
  // Lets the queued tasks finish and joins the thread; later posts are refused.
  void stop();
  std::size_t tasksRun() const;

  void onQuit() override { stop(); }

 private:
  void run();

  Log& log_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  std::thread thread_;
  bool busy_ = false;
  bool stopping_ = false;
  std::size_t ran_ = 0;
};

}  // namespace cl
