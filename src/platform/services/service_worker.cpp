/*
 * Runs jobs one at a time on a thread started by the first post, sleeping until the earliest falls
 * due; one mutex guards the queue and the stop flag.
 */
#include "platform/services/service_worker.h"

#include <pthread.h>

namespace cl {

bool ServiceWorker::postAfter(double seconds, std::function<void()> job) {
  auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  return postAt(Clock::now() + delay, std::move(job));
}

bool ServiceWorker::postAt(Clock::time_point due, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    // The order number breaks ties, so jobs due at the same instant run as posted.
    jobs_.push(Job{due, nextOrder_++, std::move(job)});
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
  }
  wake_.notify_one();
  return true;
}

void ServiceWorker::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // A job that calls stop cannot join its own thread; the loop ends once that job returns.
  if (thread_.joinable() && !isCurrent()) thread_.join();
  std::lock_guard lock(mutex_);
  jobs_ = {};
}

bool ServiceWorker::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void ServiceWorker::loop() {
  // Named for debuggers and crash backtraces; the kernel keeps 15 characters.
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    if (Clock::time_point due = jobs_.top().due; due > Clock::now()) {
      wake_.wait_until(lock, due);
      continue;
    }
    // top() is const; only run is moved out, so due and order stay intact for pop's reordering.
    std::function<void()> job = std::move(const_cast<Job&>(jobs_.top()).run);
    jobs_.pop();
    lock.unlock();
    job();
    job = nullptr;  // what it holds is released outside the lock
    lock.lock();
  }
}

}  // namespace cl
