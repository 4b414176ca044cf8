#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <queue>
#include <string>
#include <vector>

namespace cl {

class Behaviour;
class RoutineScheduler;

// The return type of a waiting routine:
//   Routine LoadingFun(std::string name) { co_await waitSeconds(1.5f); ... }
// Parameters are taken by value: the routine outlives the call that made it.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::exception_ptr failure;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct RoutineHandle {
  std::uint32_t slot = UINT32_MAX;
  std::uint32_t generation = 0;
  bool valid() const { return slot != UINT32_MAX; }
};

enum class WaitKind {
  None,
  ScaledSeconds,
  RealSeconds,
  NextFrame,
  EndOfFrame,
  PhysicsStep,
  Condition
};

// What a routine is waiting for; filled in by the awaitables below.
struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
  std::function<bool()> condition;  // for Condition: resume once it returns true
};

struct RoutineAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

RoutineAwaiter waitSeconds(float scaledSeconds);
RoutineAwaiter waitRealSeconds(float realSeconds);
RoutineAwaiter nextFrame();
RoutineAwaiter waitEndOfFrame();
RoutineAwaiter waitPhysicsStep();
RoutineAwaiter waitUntil(std::function<bool()> condition);
RoutineAwaiter waitWhile(std::function<bool()> condition);

// Owns every running routine. Timed waits sit in time-ordered queues so that waiting routines
// cost nothing per frame until they are due; stale queue entries are skipped by generation.
class RoutineScheduler {
 public:
  using ErrorSink = std::function<void(const std::string&)>;
  explicit RoutineScheduler(ErrorSink onError) : onError_(std::move(onError)) {}
  ~RoutineScheduler();

  RoutineHandle start(Behaviour& owner, Routine routine);
  void stop(RoutineHandle handle);
  void stopAll(Behaviour& owner);
  bool running(RoutineHandle handle) const;
  std::size_t count() const { return slots_.size() - free_.size(); }

  void setNow(double scaledNow, double realNow);  // the clocks new waits count from
  // A new frame begins: what waits for the next frame from now on waits for the one after.
  void beginFrame();

  // Resumption points of the frame, each taking only what was waiting when it began.
  void resumeTimed(double scaledNow, double realNow);
  void resumeNextFrame();
  void resumeConditions();
  void resumeEndOfFrame();
  void resumePhysicsStep();

  void suspend(std::uint32_t slot, WaitRequest request);  // called by awaiters

 private:
  struct Slot {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::uint32_t ownerIndex = 0;  // position in the owner's list, for O(1) removal
    std::uint32_t generation = 0;
    bool active = false;
    bool cancelled = false;
    bool resuming = false;
    std::function<bool()> condition;
  };
  struct Timed {
    double at;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
    bool operator>(const Timed& o) const { return at != o.at ? at > o.at : order > o.order; }
  };
  struct Waiting {
    std::uint32_t slot;
    std::uint32_t generation;
  };
  using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  void resume(std::uint32_t slot);
  void finish(std::uint32_t slot);
  void resumeList(std::vector<Waiting>& list);
  void drainDue(TimedQueue& queue, double now);
  bool live(const Waiting& w) const;

  ErrorSink onError_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  TimedQueue scaled_, real_;
  // nextFrame_ collects this frame's waits; nextFrameDue_ holds those begun in an earlier frame.
  std::vector<Waiting> nextFrame_, nextFrameDue_, endOfFrame_, physics_, conditions_;
  std::uint64_t order_ = 0;
  double scaledNow_ = 0.0, realNow_ = 0.0;
};

}  // namespace cl
