/*
 * Hands the velocity, force, move and sleep calls of a body on to the PhysicsWorld, which holds
 * the simulated state. onEnable looks the world up and registers the body; onDisable takes it out
 * and clears the pointer. Outside that span the commands reach no world, and the getters answer
 * zero or false.
 */
#include "platform/physics/rigid_body.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics_world.h"

namespace cl {

void RigidBody::setKinematic(bool kinematic) {
  // Set before the world is told, since refreshBody gets only the body to read from. While
  // disabled, just the flag changes.
  isKinematic = kinematic;
  if (world_) world_->refreshBody(*this);
}

Vec3 RigidBody::velocity() const {
  // The last argument picks the kind: false for linear, true for angular, here and in
  // setBodyVelocity and addBodyForce.
  return world_ ? world_->bodyVelocity(const_cast<RigidBody&>(*this), false) : Vec3(0.0f);
}

void RigidBody::setVelocity(Vec3 v) {
  if (world_) world_->setBodyVelocity(*this, v, false);
}

Vec3 RigidBody::angularVelocity() const {
  return world_ ? world_->bodyVelocity(const_cast<RigidBody&>(*this), true) : Vec3(0.0f);
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (world_) world_->setBodyVelocity(*this, w, true);
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (world_) world_->addBodyForce(*this, force, mode, false);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (world_) world_->addBodyForce(*this, torque, mode, true);
}

void RigidBody::movePosition(Vec3 position) {
  // The null pointer marks the part that is not being moved.
  if (world_) world_->moveBody(*this, &position, nullptr);
}

void RigidBody::moveRotation(Quat rotation) {
  if (world_) world_->moveBody(*this, nullptr, &rotation);
}

void RigidBody::wakeUp() {
  if (world_) world_->wakeBody(*this);
}

bool RigidBody::isSleeping() const {
  return world_ && world_->bodySleeping(const_cast<RigidBody&>(*this));
}

void RigidBody::onEnable() {
  world_ = engine().subsystem<PhysicsWorld>();
  // world_ stays null after this error, so later calls on the body do nothing.
  if (!world_) {
    log().error("RigidBody on " + object().path() + ": this engine has no PhysicsWorld");
    return;
  }
  world_->addBody(*this);
}

void RigidBody::onDisable() {
  // record_ is set only while registered, so a body the world never took is not removed.
  if (world_ && record_) world_->removeBody(*this);
  world_ = nullptr;
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("useGravity", &RigidBody::useGravity)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("freezeRotationX", &RigidBody::freezeRotationX)
      .field("freezeRotationY", &RigidBody::freezeRotationY)
      .field("freezeRotationZ", &RigidBody::freezeRotationZ)
      .field("centerOfMass", &RigidBody::centerOfMass)
      .method("setKinematic", &RigidBody::setKinematic)
      .method("wakeUp", &RigidBody::wakeUp);
}

}  // namespace cl
