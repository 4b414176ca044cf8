#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace cl {

// Work that finishes on another thread (a service client's worker) hands its continuation to
// the frame thread through this queue; the engine runs what was posted once per frame.
class MainThreadQueue {
 public:
  // Any thread.
  void post(std::function<void()> task);
  // Frame thread: runs every task posted before the call, in order. Tasks posted while it runs
  // wait for the next drain, so a task that posts again cannot keep a frame from ending.
  std::size_t drain();
  std::size_t pending() const;

  // Work on other threads that will post here when it is done (a service task), counted so
  // that tools can wait until everything asked for has been answered.
  void beginWork() { inFlight_.fetch_add(1); }
  void endWork() { inFlight_.fetch_sub(1); }
  // No work in flight and nothing posted.
  bool idle() const { return inFlight_.load() == 0 && pending() == 0; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::atomic<int> inFlight_{0};
};

}  // namespace cl
