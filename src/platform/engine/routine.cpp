/*
 * Runs coroutines as routines that belong to a Behaviour, keeping their frames in reusable slots.
 * start takes over the frame and runs it up to its first wait; an awaiter then calls suspend,
 * which files the slot in the queue for that kind of wait. The frame's resumption points take what
 * is due from these queues and call resume, which ends the routine through finish once it is done
 * or cancelled. Queue entries and handles carry a generation, so those left from an ended routine
 * no longer match.
 */
#include "platform/engine/routine.h"

#include <algorithm>

#include "platform/engine/behaviour.h"

namespace cl {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far has no other owner, so it is destroyed before its handle is
    // overwritten.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void RoutineAwaiter::await_suspend(Routine::Handle h) {
  // start has filled in scheduler and slot before the first resume, so they are set at any
  // co_await in a started routine.
  h.promise().scheduler->suspend(h.promise().slot, std::move(request));
}

RoutineAwaiter waitSeconds(float s) {
  return {{WaitKind::ScaledSeconds, s, {}}};
}
RoutineAwaiter waitRealSeconds(float s) {
  return {{WaitKind::RealSeconds, s, {}}};
}
RoutineAwaiter nextFrame() {
  return {{WaitKind::NextFrame, 0.0, {}}};
}
RoutineAwaiter waitEndOfFrame() {
  return {{WaitKind::EndOfFrame, 0.0, {}}};
}
RoutineAwaiter waitPhysicsStep() {
  return {{WaitKind::PhysicsStep, 0.0, {}}};
}
RoutineAwaiter waitUntil(std::function<bool()> c) {
  return {{WaitKind::Condition, 0.0, std::move(c)}};
}
RoutineAwaiter waitWhile(std::function<bool()> c) {
  return {{WaitKind::Condition, 0.0, [c = std::move(c)] { return !c(); }}};
}

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed directly and not through finish, so the owners' lists are not touched.
  for (auto& s : slots_)
    if (s.active && s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.handle = h;
  s.owner = &owner;
  s.active = true;
  s.cancelled = false;
  s.condition = nullptr;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  s.ownerIndex = static_cast<std::uint32_t>(owner.routineSlots_.size());
  owner.routineSlots_.push_back(slot);
  // Taken before resume, because a routine that ends without waiting is finished there and its
  // slot's generation moves on. The caller then gets a handle for which running is false.
  RoutineHandle handle{slot, s.generation};
  resume(slot);
  return handle;
}

bool RoutineScheduler::running(RoutineHandle handle) const {
  return handle.slot < slots_.size() && slots_[handle.slot].active &&
         slots_[handle.slot].generation == handle.generation && !slots_[handle.slot].cancelled;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  if (!running(handle)) return;
  Slot& s = slots_[handle.slot];
  if (s.resuming) {
    s.cancelled = true;  // it is running right now; end it when it next suspends
    return;
  }
  finish(handle.slot);
}

void RoutineScheduler::stopAll(Behaviour& owner) {
  // Works on a copy, since stop can call finish, which removes entries from the owner's own list.
  auto slots = owner.routineSlots_;
  for (std::uint32_t slot : slots) stop({slot, slots_[slot].generation});
}

void RoutineScheduler::finish(std::uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.active) return;
  s.handle.destroy();
  s.handle = nullptr;
  s.active = false;
  s.cancelled = false;
  s.condition = nullptr;
  // Makes handles and queue entries for the ended routine stale: a handle {3, 0} does not match
  // slot 3 once it is reused with generation 1.
  ++s.generation;
  if (s.owner) {
    auto& list = s.owner->routineSlots_;
    // The last entry fills the gap, so removal needs no search. With the list 4, 7, 9 and slot 4
    // ending, 9 moves to index 0, its ownerIndex is updated, and 9, 7 remain.
    std::uint32_t moved = list.back();
    list[s.ownerIndex] = moved;
    slots_[moved].ownerIndex = s.ownerIndex;
    list.pop_back();
  }
  s.owner = nullptr;
  free_.push_back(slot);
}

void RoutineScheduler::resume(std::uint32_t slot) {
  Slot& s = slots_[slot];
  Routine::Handle h = s.handle;
  s.resuming = true;
  h.resume();
  Slot& after = slots_[slot];  // slots_ may have grown while it ran
  after.resuming = false;
  if (h.done() || after.cancelled) {
    // The failure is reported before finish, which destroys the promise that holds it.
    if (h.promise().failure && onError_) {
      try {
        std::rethrow_exception(h.promise().failure);
      } catch (const std::exception& e) {
        onError_(std::string("routine failed: ") + e.what());
      } catch (...) {
        onError_("routine failed");
      }
    }
    finish(slot);
  }
}

void RoutineScheduler::suspend(std::uint32_t slot, WaitRequest request) {
  Slot& s = slots_[slot];
  Waiting w{slot, s.generation};
  switch (request.kind) {
    case WaitKind::ScaledSeconds:
      // Waits due at the same time are resumed in the order they were made, which order_ records.
      scaled_.push({scaledNow_ + request.seconds, order_++, slot, s.generation});
      break;
    case WaitKind::RealSeconds:
      real_.push({realNow_ + request.seconds, order_++, slot, s.generation});
      break;
    case WaitKind::NextFrame:
      nextFrame_.push_back(w);
      break;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(w);
      break;
    case WaitKind::PhysicsStep:
      physics_.push_back(w);
      break;
    case WaitKind::Condition:
      s.condition = std::move(request.condition);
      conditions_.push_back(w);
      break;
    case WaitKind::None:
      nextFrame_.push_back(w);
      break;
  }
}

bool RoutineScheduler::live(const Waiting& w) const {
  // Entries are not removed from the queues when a routine is stopped; this test filters them out
  // when their turn comes.
  const Slot& s = slots_[w.slot];
  return s.active && s.generation == w.generation && !s.cancelled;
}

void RoutineScheduler::resumeList(std::vector<Waiting>& list) {
  if (list.empty()) return;
  std::vector<Waiting> batch;
  batch.swap(list);  // waits registered while resuming belong to the next round
  for (const Waiting& w : batch)
    if (live(w)) resume(w.slot);
}

void RoutineScheduler::drainDue(TimedQueue& queue, double now) {
  if (queue.empty() || queue.top().at > now) return;
  // Due entries are collected before any routine runs. A routine that waits 0 seconds again is due
  // at now, and resuming straight from the queue would run it without end.
  std::vector<Waiting> batch;
  while (!queue.empty() && queue.top().at <= now) {
    batch.push_back({queue.top().slot, queue.top().generation});
    queue.pop();
  }
  for (const Waiting& w : batch)
    if (live(w)) resume(w.slot);
}

void RoutineScheduler::setNow(double scaledNow, double realNow) {
  scaledNow_ = scaledNow;
  realNow_ = realNow;
}

void RoutineScheduler::resumeTimed(double scaledNow, double realNow) {
  // The clocks are set first so that waits made by the resumed routines count from the new time.
  setNow(scaledNow, realNow);
  drainDue(scaled_, scaledNow);
  drainDue(real_, realNow);
}

void RoutineScheduler::beginFrame() {
  // Appended instead of swapped, so waits still due from an earlier frame are kept and stay in
  // front.
  nextFrameDue_.insert(nextFrameDue_.end(), nextFrame_.begin(), nextFrame_.end());
  nextFrame_.clear();
}

void RoutineScheduler::resumeNextFrame() {
  resumeList(nextFrameDue_);
}
void RoutineScheduler::resumeEndOfFrame() {
  resumeList(endOfFrame_);
}
void RoutineScheduler::resumePhysicsStep() {
  resumeList(physics_);
}

void RoutineScheduler::resumeConditions() {
  if (conditions_.empty()) return;
  std::vector<Waiting> batch;
  batch.swap(conditions_);
  for (const Waiting& w : batch) {
    if (!live(w)) continue;
    Slot& s = slots_[w.slot];
    bool ready = s.condition ? s.condition() : true;
    if (!live(w)) continue;  // the condition itself may have stopped it
    if (ready) {
      slots_[w.slot].condition = nullptr;
      resume(w.slot);
    } else {
      // An unmet condition is queued again and tested in the next round.
      conditions_.push_back(w);
    }
  }
}

}  // namespace cl
