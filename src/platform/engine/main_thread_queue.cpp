/*
 * Collects tasks under a mutex and runs them in batches on the draining thread.
 */
#include "platform/engine/main_thread_queue.h"

namespace cl {

void MainThreadQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(task));
}

std::size_t MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(posted_);
  }
  // The lock is already released here, so a task can call post itself.
  for (auto& task : batch) task();
  return batch.size();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

}  // namespace cl
