/*
 * Stops a passenger at the trigger by clearing the shared move_Key and the walker's own flag, then
 * sets the boarding animation and copies the trigger's rotation.
 */
#include "play/passenger_entering.h"

#include "platform/anim/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "vehicle/move_towards.h"

namespace cl {

void PassengerEntering::onTriggerEnter(Collider& other) {
  SceneObject& passenger = other.object();
  if (!passenger.compareTag("Passanger")) return;
  MoveTowards::move_Key = false;
  if (MoveTowards* walker = passenger.getComponent<MoveTowards>()) walker->flag = false;
  Animator* anim = passenger.getComponent<Animator>();
  // The Animator may sit on a child of the tagged object.
  if (!anim) anim = passenger.getComponentInChildren<Animator>(true);
  if (anim) anim->setBool("Cut_Enter", true);
  passenger.transform().setRotation(transform().rotation());
}

}  // namespace cl
