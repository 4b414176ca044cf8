/*
 * Keeps running counts of trigger enters, trigger exits and collisions, with the name of the
 * latest object for each. Names are copied as strings, so they stay readable after the other
 * object is gone. The counts grow until reset() clears them.
 */
#include "platform/physics/trigger_recorder.h"

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace cl {

void TriggerRecorder::onTriggerEnter(Collider& other) {
  ++enteredCount;
  lastEntered = other.object().name();
}

void TriggerRecorder::onTriggerExit(Collider& other) {
  ++exitedCount;
  lastExited = other.object().name();
}

void TriggerRecorder::onCollision(const Collision& collision) {
  ++collisionCount;
  // A collision may carry no object; the name is then emptied, not left showing an earlier one.
  lastCollision = collision.object ? collision.object->name() : std::string();
}

void TriggerRecorder::reset() {
  enteredCount = exitedCount = collisionCount = 0;
  lastEntered.clear();
  lastExited.clear();
  lastCollision.clear();
}

void TriggerRecorder::reflect(TypeBuilder<TriggerRecorder>& t) {
  t.field("enteredCount", &TriggerRecorder::enteredCount)
      .field("lastEntered", &TriggerRecorder::lastEntered)
      .field("exitedCount", &TriggerRecorder::exitedCount)
      .field("lastExited", &TriggerRecorder::lastExited)
      .field("collisionCount", &TriggerRecorder::collisionCount)
      .field("lastCollision", &TriggerRecorder::lastCollision)
      .method("reset", &TriggerRecorder::reset);
}

}  // namespace cl
