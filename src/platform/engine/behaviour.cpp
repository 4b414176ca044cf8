/*
 * Keeps a behaviour's announced state in step with its flag, its lifecycle and its object, and
 * forwards routines and delayed calls to the engine's schedulers.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/engine.h"

namespace cl {

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshEnabledState();
}

// Compares the wanted state with the last announced one, so repeated calls announce nothing twice.
// Before creation, setEnabled only records the flag.
void Behaviour::refreshEnabledState() {
  bool want = enabled_ && created_ && !dead_ && object().activeInHierarchy();
  if (want == announcedEnabled_) return;
  engine().announceEnabled(*this, want);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
  if (!announcedEnabled_) {
    log().error("Routine not started: " + typeName() + " on " + object().path() + " is inactive");
    return {};
  }
  return engine().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
  if (!handle.valid()) return;
  engine().routines().stop(handle);
}

void Behaviour::stopAllRoutines() { engine().routines().stopAll(*this); }

void Behaviour::invoke(std::string_view operation, float seconds) {
  const TypeInfo* owner = nullptr;
  // The declaring type is fetched too, because the delayed call later needs it to turn the
  // component into the pointer the operation expects.
  const MethodInfo* m = type().findMethod(operation, &owner);
  if (!m) {
    log().error("Invoke: " + typeName() + " has no operation \"" + std::string(operation) + "\" (" +
                object().path() + ")");
    return;
  }
  if (m->arg != ArgKind::None) {
    log().error("Invoke: " + typeName() + "." + m->name + " takes an argument (" + object().path() + ")");
    return;
  }
  // Due in scaled time: at time 10 with 2.5 seconds the call is due at 12.5, which takes 5 real
  // seconds at a time scale of 0.5.
  engine().delayedCalls().schedule(*this, *m, *owner, engine().time().time + seconds);
}

void Behaviour::cancelInvoke() { engine().delayedCalls().cancel(*this); }
void Behaviour::cancelInvoke(std::string_view operation) {
  // An empty name means every operation in DelayedCalls::cancel, so it is stopped here.
  if (!operation.empty()) engine().delayedCalls().cancel(*this, operation);
}
bool Behaviour::isInvoking(std::string_view operation) const {
  return engine().delayedCalls().pending(*this, operation);
}

const Time& Behaviour::time() const { return engine().time(); }
Log& Behaviour::log() const { return engine().log(); }

}  // namespace cl
