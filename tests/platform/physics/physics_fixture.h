/*
 * Shared base for the physics tests: an engine with a physics world installed, short helpers to
 * build objects, and two ways to observe events. Tests place objects with `box()` and `ground()`,
 * let time pass, then read `pos()`, `rec()` or a `ContactLog` they added themselves.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/trigger_recorder.h"
#include "support/engine_fixture.h"

namespace cl::test {

// Keeps every event it hears, in order: "enter:Name", "exit:Name", "hit:Name/Tag".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> lines;
  std::vector<Collision> hits;
  void onTriggerEnter(Collider& other) override {
    lines.push_back("enter:" + other.object().name());
  }
  void onTriggerExit(Collider& other) override { lines.push_back("exit:" + other.object().name()); }
  void onCollision(const Collision& c) override {
    lines.push_back("hit:" + c.object->name() + "/" + c.object->tag());
    // Copied, so a test can look at the contact details after the step that produced them.
    hits.push_back(c);
  }
};

enum class Kind { Static, Dynamic, Kinematic };

class PhysicsTest : public EngineTest {
 protected:
  PhysicsTest();

  // A box of `size` at `position`, with a TriggerRecorder.
  SceneObject* box(const std::string& name, Vec3 position, Vec3 size, Kind kind,
                   bool trigger = false);
  SceneObject* ground();
  // Only for objects that carry a TriggerRecorder, as those from `box()` do; the pointer is
  // dereferenced unchecked, and `ground()` adds none.
  static TriggerRecorder& rec(SceneObject* o) { return *o->getComponent<TriggerRecorder>(); }
  static Vec3 pos(SceneObject* o) { return o->transform().position(); }

  PhysicsWorld& world;
};

}  // namespace cl::test
