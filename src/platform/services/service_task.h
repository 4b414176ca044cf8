#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/main_thread_queue.h"

namespace cl {

// The result of a task that has none.
struct NoResult {};

// The task a service client hands back for asynchronous work: completed on the client's worker,
// continued on the frame thread. A continuation always runs from the engine's main-thread queue
// (at the next frame after completion), never inside the call that adds it.
template <class T = NoResult>
class ServiceTask {
  using Continuation = std::function<void(const ServiceTask&)>;
  struct State {
    explicit State(MainThreadQueue& q) : queue(q) { queue.beginWork(); }
    MainThreadQueue& queue;
    std::mutex mutex;
    bool done = false;
    bool faulted = false;
    std::string error;
    T result{};
    std::vector<Continuation> continuations;
  };

  static void post(const std::shared_ptr<State>& state, Continuation fn) {
    state->queue.post([state, fn = std::move(fn)] { fn(ServiceTask(state)); });
  }

  static void finish(const std::shared_ptr<State>& state, bool faulted, T value,
                     std::string error) {
    std::vector<Continuation> ready;
    {
      std::lock_guard lock(state->mutex);
      if (state->done) return;
      state->done = true;
      state->faulted = faulted;
      state->result = std::move(value);
      state->error = std::move(error);
      ready.swap(state->continuations);
    }
    for (auto& c : ready) post(state, std::move(c));
    state->queue.endWork();  // after the posts, so that the queue never reads idle between
  }

  // Fails the task when the last completer goes without finishing it (a worker that stopped).
  struct Guard {
    explicit Guard(std::shared_ptr<State> s) : state(std::move(s)) {}
    ~Guard() { finish(state, true, T{}, "the task was dropped"); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    std::shared_ptr<State> state;
  };

 public:
  // The worker's side of one task; copies share it.
  class Completer {
   public:
    void complete(T value) const { finish(guard_->state, false, std::move(value), {}); }
    void fail(std::string error) const { finish(guard_->state, true, T{}, std::move(error)); }

   private:
    friend class ServiceTask;
    explicit Completer(std::shared_ptr<State> s) : guard_(std::make_shared<Guard>(std::move(s))) {}
    std::shared_ptr<Guard> guard_;
  };

  static std::pair<ServiceTask, Completer> create(MainThreadQueue& queue) {
    auto state = std::make_shared<State>(queue);
    return {ServiceTask(state), Completer(state)};
  }
  static ServiceTask completed(MainThreadQueue& queue, T value) {
    auto [task, completer] = create(queue);
    completer.complete(std::move(value));
    return task;
  }

  // Completed covers both outcomes, as on the mobile clients; isFaulted tells them apart.
  bool isCompleted() const {
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }
  bool isFaulted() const {
    std::lock_guard lock(state_->mutex);
    return state_->faulted;
  }
  T result() const {
    std::lock_guard lock(state_->mutex);
    return state_->result;
  }
  std::string error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }

  void continueWithOnMainThread(Continuation fn) const {
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->done) {
        state_->continuations.push_back(std::move(fn));
        return;
      }
    }
    post(state_, std::move(fn));
  }

 private:
  explicit ServiceTask(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

}  // namespace cl
