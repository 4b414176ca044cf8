/*
 * Walks a passenger in a straight line to the point where the door stood at start, as long as
 * move_Key or flag is set. With both set it takes two steps a frame and so moves at twice the
 * speed.
 */
#include "vehicle/move_towards.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/store/settings_service.h"
#include "state/saved_keys.h"

namespace cl {

void MoveTowards::reflect(TypeBuilder<MoveTowards>& t) {
  t.field("TargetTemp", &MoveTowards::TargetTemp)
      .field("target", &MoveTowards::target)
      .field("speed", &MoveTowards::speed)
      .field("flag", &MoveTowards::flag);
}

Transform* MoveTowards::door() {
  int index = read(settings(engine()), keys::kVehicleNumber);
  Transform* t = index >= 0 && static_cast<std::size_t>(index) < TargetTemp.size()
                     ? TargetTemp[static_cast<std::size_t>(index)].get()
                     : nullptr;
  // door() runs again on every step, so reported_ keeps a missing door to a single log entry.
  if (!t && !reported_) {
    reported_ = true;
    log().error("MoveTowards " + object().path() + ": TargetTemp has no door for vehicle " +
                std::to_string(index));
  }
  return t;
}

void MoveTowards::onStart() {
  // Without a door the walker stays where it stands.
  Transform* d = door();
  target = d ? d->position() : transform().position();
}

void MoveTowards::stepTowards() {
  Transform& t = transform();
  // The walk aims at the target stored at start, while the facing below uses the door's current
  // position.
  t.setPosition(moveTowards(t.position(), target, speed * time().deltaTime));
  // At the door itself there is no direction to face: the last facing stays.
  if (Transform* d = door()) t.lookAt(d->position(), Vec3(0.0f, 1.0f, 0.0f));
}

void MoveTowards::onUpdate() {
  if (move_Key) stepTowards();
  if (flag) stepTowards();
}

}  // namespace cl
