#pragma once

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

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace cl
