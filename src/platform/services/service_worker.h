#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace cl {

// The thread a service client does its slow work on (network, disk), as mobile clients do:
// jobs run one at a time in the order they fall due. Started with the first job; stopping lets
// the running job finish and drops the rest.
class ServiceWorker {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ServiceWorker(std::string name) : name_(std::move(name)) {}
  ~ServiceWorker() { stop(); }
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // False once stopped.
  bool post(std::function<void()> job) { return postAt(Clock::now(), std::move(job)); }
  bool postAfter(double seconds, std::function<void()> job);
  bool postAt(Clock::time_point due, std::function<void()> job);
  // Waits for the running job, drops the waiting ones and joins the thread.
  void stop();
  bool stopping() const;
  // True on this worker's thread.
  bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Job {
    Clock::time_point due;
    std::uint64_t order;
    std::function<void()> run;
    bool operator>(const Job& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void loop();

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::priority_queue<Job, std::vector<Job>, std::greater<Job>> jobs_;
  std::uint64_t nextOrder_ = 0;
  std::thread thread_;
  bool stopping_ = false;
};

}  // namespace cl
