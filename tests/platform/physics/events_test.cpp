/*
 * These tests pin down which trigger and collision events reach which objects, how often and in
 * what order. Scenes come from the physics fixture, whose recorders keep counts and last names
 * while `ContactLog` keeps the full sequence. Most tests move or switch objects between runs of
 * steps, because a change only turns into an enter or exit once the world has stepped. The later
 * tests cover the hard cases: muted colliders, deactivation inside a volume, handlers that destroy
 * objects during delivery, and ignored layers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace cl::test {
namespace {

using EventsTest = PhysicsTest;
using Lines = std::vector<std::string>;

TEST_F(EventsTest, DynamicBoxFallsThroughTriggerOntoGround) {
  ground();
  SceneObject* volume = box("Volume", {0, 3, 0}, {4, 1, 4}, Kind::Static, true);
  SceneObject* b = box("Box", {0, 6, 0}, {1, 1, 1}, Kind::Dynamic);
  auto* log = volume->addComponent<ContactLog>();

  advance(0.5);
  // The box's underside starts at 5.5 and the volume's top is at 3.5, so it has 2 units to fall
  // first. Nothing may be reported before they touch.
  EXPECT_EQ(rec(volume).enteredCount, 0);
  advance(2.5);

  // Comparing the whole log also proves that no "hit:" line was written: a trigger reports overlap
  // but never a collision.
  EXPECT_EQ(log->lines, (Lines{"enter:Box", "exit:Box"}));
  EXPECT_EQ(rec(b).enteredCount, 1);
  EXPECT_EQ(rec(b).lastEntered, "Volume");
  EXPECT_EQ(rec(b).exitedCount, 1);
  EXPECT_EQ(rec(b).lastExited, "Volume");
  EXPECT_NEAR(pos(b).y, 0.5f, 0.03f);  // resting on the ground, not on the trigger
}

TEST_F(EventsTest, RestingContactStartsOnceAndAgainAfterSeparation) {
  ground();
  SceneObject* b = box("Box", {0, 2, 0}, {1, 1, 1}, Kind::Dynamic);
  advance(4.0);  // falls, lands, settles and sleeps
  // A contact that lasts through settling and sleep still counts as one collision; falling asleep
  // must not end the contact and start it again.
  EXPECT_EQ(rec(b).collisionCount, 1);
  EXPECT_EQ(rec(b).lastCollision, "Ground");

  b->transform().setPosition({0, 3, 0});  // lifted clear, it lands again
  advance(2.0);
  EXPECT_EQ(rec(b).collisionCount, 2);
  // Only the pair of box and ground is left, so the contact broken by the lift was dropped and not
  // kept beside the new one.
  EXPECT_EQ(world.contactCount(), 1u);
}

TEST_F(EventsTest, KinematicBoxMovedByItsTransformEntersAndLeavesStaticTrigger) {
  SceneObject* volume = box("Volume", {0, 0, 0}, {2, 2, 2}, Kind::Static, true);
  SceneObject* bus = box("Bus", {-6, 0, 0}, {1, 1, 1}, Kind::Kinematic);
  advance(0.2);
  EXPECT_EQ(rec(volume).enteredCount, 0);

  // At x = 0.5 the bus spans 0 to 1, well inside the volume's -1 to 1. It gets there in one jump,
  // so the enter has to come from the overlap at the new place and not from a sweep along the way.
  bus->transform().setPosition({0.5f, 0, 0});
  advance(0.2);
  EXPECT_EQ(rec(volume).enteredCount, 1);
  EXPECT_EQ(rec(volume).lastEntered, "Bus");
  EXPECT_EQ(rec(bus).enteredCount, 1);
  EXPECT_EQ(rec(bus).lastEntered, "Volume");
  advance(1.0);  // staying inside is not a new enter
  EXPECT_EQ(rec(volume).enteredCount, 1);

  bus->transform().setPosition({6, 0, 0});
  advance(0.2);
  EXPECT_EQ(rec(volume).exitedCount, 1);
  EXPECT_EQ(rec(bus).exitedCount, 1);
  EXPECT_EQ(pos(bus), Vec3(6, 0, 0));  // kinematic: nothing moves it but us
}

TEST_F(EventsTest, StaticTriggerOverlappingStaticColliderEnters) {
  SceneObject* wall = box("Wall", {0, 0, 0}, {1, 3, 1}, Kind::Static);
  SceneObject* volume = box("Volume", {0.8f, 0, 0}, {1, 1, 1}, Kind::Static, true);
  // Neither object has a RigidBody. The wall reaches x = 0.5 and the volume starts at 0.3, so they
  // overlap by 0.2 from the start, and the pair must be found although nothing moves.
  step(2);
  EXPECT_EQ(rec(volume).enteredCount, 1);
  EXPECT_EQ(rec(volume).lastEntered, "Wall");
  EXPECT_EQ(rec(wall).enteredCount, 1);

  volume->transform().setPosition({5, 0, 0});  // moving a static trigger away is an exit
  step(2);
  EXPECT_EQ(rec(volume).exitedCount, 1);
}

TEST_F(EventsTest, CollisionReachesBothSidesAndTheBodyOfAChildCollider) {
  SceneObject* hurdle = box("Hurdle", {0, 0, 0}, {4, 1, 4}, Kind::Static);
  hurdle->setTag("Hurdles");
  auto* hurdleLog = hurdle->addComponent<ContactLog>();

  // The RigidBody sits on the parent and the only collider on its child. A log on each of them,
  // and one on the hurdle, shows where the event goes on both sides.
  SceneObject* bus = engine().createObject("Bus");
  bus->setTag("Player");
  bus->transform().setPosition({0, 2, 0});
  auto* body = bus->addComponent<RigidBody>();
  auto* busLog = bus->addComponent<ContactLog>();
  SceneObject* chassis = engine().createObject("Chassis", bus);
  auto* chassisCollider = chassis->addComponent<BoxCollider>();
  auto* chassisLog = chassis->addComponent<ContactLog>();

  advance(1.5);
  EXPECT_EQ(busLog->lines, (Lines{"hit:Hurdle/Hurdles"}));
  EXPECT_EQ(chassisLog->lines, (Lines{"hit:Hurdle/Hurdles"}));
  // The hurdle is told of the object that owns the collider, the chassis, and not of the body's
  // object. The assertion stops the test here if that log is empty, since its first hit is read
  // below.
  ASSERT_EQ(hurdleLog->lines, (Lines{"hit:Chassis/Untagged"}));

  const Collision& onBus = busLog->hits.front();
  // The hurdle has a collider but no RigidBody, so the bus sees a null body and users of
  // `Collision` must expect that.
  EXPECT_EQ(onBus.rigidBody, nullptr);
  EXPECT_GT(onBus.normal.y, 0.9f);  // pushes the bus up
  // The hurdle is 1 high and centred on 0, so its top, where they meet, is at 0.5.
  EXPECT_NEAR(onBus.point.y, 0.5f, 0.05f);
  EXPECT_GT(onBus.relativeVelocity.y, 2.0f);  // seen from the falling bus, the hurdle comes up
  const Collision& onHurdle = hurdleLog->hits.front();
  EXPECT_EQ(onHurdle.collider, chassisCollider);
  EXPECT_EQ(onHurdle.rigidBody, body);
  // Each side gets the contact from its own point of view: the normal is turned round for the
  // hurdle, while the relative speed has the same size for both.
  EXPECT_LT(onHurdle.normal.y, -0.9f);
  EXPECT_NEAR(glm::length(onHurdle.relativeVelocity), glm::length(onBus.relativeVelocity), 1e-4f);
  EXPECT_GT(glm::length(onHurdle.relativeVelocity), 2.0f);  // the speed of impact, not of rest
}

// `name` becomes the last part of the generated test name, so it must be unique and made of
// letters and digits. `mute` receives both objects and switches off the one its case is about.
struct MuteCase {
  const char* name;
  std::function<void(SceneObject* box, SceneObject* volume)> mute;
};

class MutedTest : public PhysicsTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MutedTest, NothingIsDeliveredForDisabledCollidersOrInactiveObjects) {
  ground();
  SceneObject* volume = box("Volume", {0, 3, 0}, {4, 1, 4}, Kind::Static, true);
  SceneObject* b = box("Box", {0, 6, 0}, {1, 1, 1}, Kind::Dynamic);
  // The scene is the one from the first test, which gives one enter and one exit on each side when
  // nothing is muted. Muting comes before the first step, so no contact exists yet that could end.
  GetParam().mute(b, volume);
  advance(3.0);
  EXPECT_EQ(rec(volume).enteredCount + rec(volume).exitedCount, 0);
  EXPECT_EQ(rec(b).enteredCount + rec(b).exitedCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MutedTest,
    ::testing::Values(
        MuteCase{"BoxColliderDisabled",
                 [](SceneObject* b, SceneObject*) {
                   // Only the collider is switched off here. The recorder stays enabled, so
                   // silence means that no event was sent and not that nobody was listening.
                   b->getComponent<BoxCollider>()->setEnabled(false);
                 }},
        MuteCase{"VolumeColliderDisabled",
                 [](SceneObject*, SceneObject* v) {
                   v->getComponent<BoxCollider>()->setEnabled(false);
                 }},
        MuteCase{"VolumeInactive", [](SceneObject*, SceneObject* v) { v->setActive(false); }},
        MuteCase{"BoxInactive", [](SceneObject* b, SceneObject*) { b->setActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, DeactivationInsideAVolumeIsSilentAndNeverLeavesAStrayEnter) {
  SceneObject* volume = box("Volume", {0, 0, 0}, {2, 2, 2}, Kind::Static, true);
  SceneObject* bus = box("Bus", {0, 0, 0}, {1, 1, 1}, Kind::Kinematic);
  step(3);
  ASSERT_EQ(rec(volume).enteredCount, 1);

  // The volume goes inactive around the bus: no exit to anyone, and nothing while it sleeps.
  volume->setActive(false);
  // Steps follow each change, so the world sees every state in turn. Without them the bus's trip
  // out and back would cancel out unnoticed.
  step(3);
  bus->transform().setPosition({6, 0, 0});
  step(3);
  bus->transform().setPosition({0, 0, 0});
  step(3);
  EXPECT_EQ(rec(volume).exitedCount, 0);
  EXPECT_EQ(rec(bus).exitedCount, 0);
  // Still the one enter from the start: leaving and coming back while the volume was off left no
  // trace.
  EXPECT_EQ(rec(bus).enteredCount, 1);

  // Woken around the bus, it is a fresh enter for both.
  volume->setActive(true);
  step(3);
  EXPECT_EQ(rec(volume).enteredCount, 2);
  EXPECT_EQ(rec(bus).enteredCount, 2);

  // The bus goes inactive inside and comes back outside: no exit, no enter.
  bus->setActive(false);
  step(3);
  // The bus is moved before it is switched on again. In the other order it would wake inside the
  // volume and count as a new enter.
  bus->transform().setPosition({6, 0, 0});
  bus->setActive(true);
  step(3);
  EXPECT_EQ(rec(volume).enteredCount, 2);
  EXPECT_EQ(rec(volume).exitedCount, 0);
  bus->transform().setPosition({0, 0, 0});
  step(3);
  // A last ordinary entry shows that the pair still works after all the switching, so the silence
  // above was not a pair that had gone dead.
  EXPECT_EQ(rec(volume).enteredCount, 3);
}

// Destroys what enters and switches its own volume off.
class Trap : public Behaviour {
 public:
  // Both calls are made while the events of the same step are still being handed out, so whatever
  // is left to deliver may name an object that is already destroyed or inactive.
  void onTriggerEnter(Collider& other) override {
    engine().destroy(&other.object());
    object().setActive(false);
  }
};

TEST_F(EventsTest, HandlersMayDestroyAndDeactivateDuringDelivery) {
  engine().types().add<Trap>("Trap");
  ground();
  SceneObject* volume = box("Volume", {0, 1.5f, 0}, {6, 1, 6}, Kind::Static, true);
  volume->addComponent<Trap>();
  // A and B start at the same height with a gap of 1 between them, so they fall side by side and
  // reach the volume together without touching.
  box("A", {-1, 4, 0}, {1, 1, 1}, Kind::Dynamic);
  box("B", {1, 4, 0}, {1, 1, 1}, Kind::Dynamic);  // enters in the same step as A
  advance(2.0);

  // The first one in is destroyed; the trap went inactive then, so the other hears nothing.
  SceneObject* a = engine().find("/A");
  SceneObject* b = engine().find("/B");
  // Exactly one of the two may be gone. Which one is met first is not fixed, so the test accepts
  // either and carries on with the other.
  ASSERT_TRUE((a == nullptr) != (b == nullptr));
  SceneObject* survivor = a ? a : b;
  EXPECT_EQ(rec(survivor).enteredCount, 0);
  EXPECT_EQ(rec(survivor).lastCollision, "Ground");
  EXPECT_FALSE(volume->activeSelf());
  EXPECT_EQ(world.contactCount(), 1u);
}

TEST_F(EventsTest, IgnoredLayersPassThroughWithoutEvents) {
  // The first round, with the layers colliding, is the control: it shows that this floor does stop
  // the box. The second round changes only the ignore flag, and the box must fall through with no
  // event.
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    world.ignoreLayerCollision(8, 9, ignore);
    SceneObject* floor = box("Floor", {0, 0, 0}, {4, 1, 4}, Kind::Static);
    floor->setLayer(9);
    SceneObject* b = box("Box", {0, 2, 0}, {1, 1, 1}, Kind::Dynamic);
    b->setLayer(8);
    advance(1.5);
    EXPECT_EQ(rec(b).collisionCount, ignore ? 0 : 1);
    EXPECT_EQ(pos(b).y < -1.0f, ignore);
    engine().destroy(floor);
    engine().destroy(b);
    step();
  }
  // The loop ends with the pair ignored. It was set as (8, 9) and is asked as (9, 8), so the rule
  // must hold in both orders, and layer 8 must still collide with itself.
  EXPECT_FALSE(world.layersCollide(9, 8));
  EXPECT_TRUE(world.layersCollide(8, 8));
}

}  // namespace
}  // namespace cl::test
