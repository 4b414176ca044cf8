/*
 * Keeps delayed calls in a binary heap ordered by due time and then by order of scheduling.
 * Cancelling only flags an entry, which stays in the heap, and in count(), until its time comes
 * and run drops it.
 */
#include "platform/engine/delayed_calls.h"

#include <algorithm>

#include "platform/engine/behaviour.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace cl {

void DelayedCalls::schedule(Behaviour& target, const MethodInfo& operation, const TypeInfo& owner,
                            double at) {
  // The raw address is only compared, in cancel and pending, and never followed; run reaches the
  // target through the Ref, which can turn null.
  heap_.push_back(Entry{at, order_++, Ref<Behaviour>(&target), &target, &operation, &owner, false});
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void DelayedCalls::run(double now, Log& log) {
  if (heap_.empty() || heap_.front().at > now) return;
  due_.clear();
  while (!heap_.empty() && heap_.front().at <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    due_.push_back(std::move(heap_.back()));
    heap_.pop_back();
  }
  // Calls scheduled by these calls wait for a later frame even when already due.
  std::vector<Entry> batch;
  // The operations run from a local batch, so they can schedule more calls without disturbing this
  // loop; the emptied vector is swapped back afterwards to reuse its capacity.
  batch.swap(due_);
  for (Entry& e : batch) {
    if (e.cancelled) continue;
    Behaviour* b = e.target.get();
    if (!b || b->destroyRequested()) continue;
    // The operation takes an untyped pointer, so it must be the address of the declaring type's
    // part of the object.
    void* self = e.owner->fromComponent ? e.owner->fromComponent(b) : nullptr;
    if (!self) {
      log.error("Delayed call " + e.operation->name + " has no target");
      continue;
    }
    e.operation->call(self, Arg{});
  }
  batch.clear();
  due_.swap(batch);
}

void DelayedCalls::cancel(const Behaviour& target, std::string_view operation) {
  for (Entry& e : heap_)
    if (e.raw == &target && (operation.empty() || e.operation->name == operation)) e.cancelled = true;
}

bool DelayedCalls::pending(const Behaviour& target, std::string_view operation) const {
  for (const Entry& e : heap_)
    if (!e.cancelled && e.raw == &target && (operation.empty() || e.operation->name == operation))
      return e.target.get() != nullptr;
  return false;
}

}  // namespace cl
