/*
 * Checks how rigid bodies, colliders and raycasts behave through the engine's components. Tests
 * place simple shapes, run simulated time and compare positions and velocities with values worked
 * out by hand. Changes go in both ways: through RigidBody calls such as addForce() and
 * setVelocity(), and through the Transform, which physics must pick up as a teleport. Several
 * tests switch gravity off so that only the effect under test moves the body.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace cl::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FrozenBodyHoldsExactlyWhereItIsAndResumesOnRelease) {
  SceneObject* b = box("Bus", {0, 10, 0}, {1, 1, 1}, Kind::Dynamic);
  auto* body = b->getComponent<RigidBody>();
  advance(0.5);
  // The body must be falling fast by now (about 4.9 m/s after half a second), or the freeze would
  // have nothing to stop.
  ASSERT_LT(body->velocity().y, -3.0f);

  body->setKinematic(true);
  const Vec3 held = pos(b);
  const Quat heldRotation = b->transform().rotation();
  EXPECT_EQ(body->velocity(), Vec3(0.0f));
  // An impulse, a force and a velocity are all given to the frozen body; none may move it now or
  // be saved up for the release.
  body->addForce({0, 500, 0}, ForceMode::Impulse);
  body->addForce({100, 0, 0});
  body->setVelocity({3, 3, 3});
  advance(1.0);
  EXPECT_EQ(pos(b), held);
  EXPECT_EQ(b->transform().rotation(), heldRotation);
  EXPECT_EQ(body->velocity(), Vec3(0.0f));

  body->setKinematic(false);
  EXPECT_EQ(body->velocity(), Vec3(0.0f));  // released from rest, not with the old speed
  advance(0.5);
  EXPECT_LT(pos(b).y, held.y - 0.5f);
  // The sideways push from the frozen time would show here as a drift along x.
  EXPECT_NEAR(pos(b).x, held.x, 1e-4f);
}

TEST_F(BodyTest, TimeScaleZeroStandsStill) {
  SceneObject* b = box("Box", {0, 10, 0}, {1, 1, 1}, Kind::Dynamic);
  advance(0.3);
  const Vec3 before = pos(b);
  const auto steps = world.stepCount();
  engine().setTimeScale(0.0f);
  advance(1.0);
  EXPECT_EQ(pos(b), before);
  // The step count shows that no physics step ran at all, not merely that the box happened to stay
  // put.
  EXPECT_EQ(world.stepCount(), steps);
  engine().setTimeScale(1.0f);
  advance(0.1);
  EXPECT_LT(pos(b).y, before.y);
}

// The steps write back only the bodies that moved: one that floats still, awake, leaves its
// Transform (and so what mirrors it) alone; once pushed, it moves again.
TEST_F(BodyTest, StepsTouchOnlyTheBodiesThatMoved) {
  SceneObject* b = box("Box", {0, 5, 0}, {1, 1, 1}, Kind::Dynamic);
  auto* body = b->getComponent<RigidBody>();
  body->useGravity = false;
  advance(0.1);
  // A sleeping body would be left alone anyway, so the test only means something while the body is
  // awake.
  ASSERT_FALSE(body->isSleeping());
  const std::uint64_t still = b->transform().changeCount();
  const auto steps = world.stepCount();
  advance(0.3);
  // Steps did run in the meantime, so the unchanged transform count is not due to a halted
  // simulation.
  EXPECT_GT(world.stepCount(), steps);
  EXPECT_EQ(b->transform().changeCount(), still);
  body->setVelocity({1, 0, 0});
  advance(0.1);
  EXPECT_GT(b->transform().changeCount(), still);
  EXPECT_GT(pos(b).x, 0.05f);
}

TEST_F(BodyTest, TeleportMovesTheBodyAndKeepsItsVelocity) {
  SceneObject* b = box("Box", {0, 0, 0}, {1, 1, 1}, Kind::Dynamic);
  auto* body = b->getComponent<RigidBody>();
  body->useGravity = false;
  body->setVelocity({2, 0, 0});
  advance(0.5);
  EXPECT_NEAR(pos(b).x, 1.0f, 0.05f);

  // Moving the Transform directly must carry the body along without wiping its speed: 10 + 2 m/s *
  // 0.5 s = 11.
  b->transform().setPosition({10, 5, 0});
  advance(0.5);
  EXPECT_NEAR(pos(b).x, 11.0f, 0.05f);
  EXPECT_NEAR(pos(b).y, 5.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 2.0f, 1e-3f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step with mass 2 and push 4
  };
  // Force is 4 / 2 * 0.02 = 0.04 and Acceleration, which ignores mass, is 4 * 0.02 = 0.08. Impulse
  // is 4 / 2 = 2 and VelocityChange is the plain 4; neither depends on the step length.
  for (Case c : {Case{ForceMode::Force, 0.04f}, Case{ForceMode::Acceleration, 0.08f},
                 Case{ForceMode::Impulse, 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SceneObject* b = box("Box", {0, 0, 0}, {1, 1, 1}, Kind::Dynamic);
    auto* body = b->getComponent<RigidBody>();
    body->mass = 2.0f;
    body->useGravity = false;
    body->addForce({4, 0, 0}, c.mode);
    // Exactly one step is run, since Force and Acceleration would add up over further ones.
    engine().runFrames(1, 0.02);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
    // The next case puts its box in the same place, so this one has to be gone by then.
    engine().destroy(b);
    step();
  }
}

TEST_F(BodyTest, KinematicMovePositionPushesDynamicBodies) {
  SceneObject* pusher = box("Pusher", {-2, 0, 0}, {1, 1, 1}, Kind::Kinematic);
  SceneObject* b = box("Box", {0, 0, 0}, {1, 1, 1}, Kind::Dynamic);
  b->getComponent<RigidBody>()->useGravity = false;
  auto* move = pusher->getComponent<RigidBody>();
  for (int i = 1; i <= 50; ++i) {
    // The target moves 0.05 m per 0.02 s step, or 2.5 m/s, and ends at -2 + 0.05 * 50 = 0.5.
    move->movePosition({-2.0f + 0.05f * i, 0, 0});
    engine().runFrames(1, 0.02);
  }
  EXPECT_NEAR(pos(pusher).x, 0.5f, 1e-4f);
  // The pusher's front face ends at x = 1, which puts the middle of a 1 m box near 1.5; the bound
  // leaves some slack.
  EXPECT_GT(pos(b).x, 1.2f);
  // Fifty steps of pushing count as one collision: it is recorded when contact begins, not again
  // on every step.
  EXPECT_EQ(rec(b).collisionCount, 1);
  EXPECT_EQ(rec(b).lastCollision, "Pusher");
}

TEST_F(BodyTest, CollidersOnAnObjectAndItsChildrenFormOneBody) {
  ground();
  SceneObject* bell = engine().createObject("Dumbbell");
  bell->transform().setPosition({0, 3, 0});
  // The bar lies along x, so locking the turn about z keeps one end from dropping below the other.
  bell->addComponent<RigidBody>()->freezeRotationZ = true;
  bell->addComponent<CapsuleCollider>()->direction = 0;  // the bar, along x
  bell->getComponent<CapsuleCollider>()->radius = 0.1f;
  for (float x : {-1.0f, 1.0f}) {
    SceneObject* end = engine().createObject(x < 0 ? "Left" : "Right", bell);
    end->transform().setLocalPosition({x, 0, 0});
    end->addComponent<SphereCollider>()->radius = 0.4f;
  }
  advance(3.0);
  // The child spheres have no RigidBody of their own and join the parent's body, so they add no
  // objects to the world.
  EXPECT_EQ(world.objectCount(), 2u);     // the ground and one body
  // The spheres' radius of 0.4 sets the resting height; the bar, with a radius of 0.1, hangs clear
  // of the ground.
  EXPECT_NEAR(pos(bell).y, 0.4f, 0.03f);  // resting on its two spheres
  EXPECT_NEAR(engine().find("/Dumbbell/Left")->transform().position().y, 0.4f, 0.03f);
  EXPECT_EQ(engine().find("/Dumbbell/Right")->transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(BodyTest, RaycastFindsTheNearestColliderItMayHit) {
  ground();
  SceneObject* b = box("Box", {0, 0.5f, 0}, {1, 1, 1}, Kind::Static);
  // A layer of its own lets one case mask out the box alone and hit the ground beneath it.
  b->setLayer(3);
  box("Volume", {0, 3, 0}, {2, 1, 2}, Kind::Static, true);
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    bool triggers;
    const char* hitObject;  // none for a miss
    float distance;
  };
  // From y = 10 the box's top at 1 is 9 m away, the trigger volume's top at 3.5 is 6.5 m away and
  // the ground is 10 m away. The first direction has length 2 but still gives 9, so distances are
  // in world units, not multiples of the vector. A zero direction counts as a miss.
  const Case cases[] = {
      {"down onto the box",
       {0, 10, 0},
       {0, -2, 0},
       100,
       PhysicsWorld::kAllLayers,
       false,
       "Box",
       9.0f},
      {"triggers when asked",
       {0, 10, 0},
       {0, -1, 0},
       100,
       PhysicsWorld::kAllLayers,
       true,
       "Volume",
       6.5f},
      {"box layer masked out", {0, 10, 0}, {0, -1, 0}, 100, ~(1u << 3), false, "Ground", 10.0f},
      {"too short", {0, 10, 0}, {0, -1, 0}, 5, PhysicsWorld::kAllLayers, false, nullptr, 0},
      {"sideways misses", {0, 10, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, false, nullptr, 0},
      {"no direction", {0, 10, 0}, {0, 0, 0}, 100, PhysicsWorld::kAllLayers, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool got = world.raycast(c.origin, c.direction, c.maxDistance, hit, c.mask, c.triggers);
    ASSERT_EQ(got, c.hitObject != nullptr);
    // A miss has no collider, point or normal to compare.
    if (!got) continue;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->object().name(), c.hitObject);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // Every expected hit is on an upward-facing surface, so one normal fits the whole table.
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 1e-3f);
  }

  b->transform().setPosition({0, 2, 0});  // seen at once, without waiting for a step
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
  // The raised box has its top at 2.5, so the distance is 7.5. The trigger volume reaches up to
  // 3.5 and is passed through, which shows that triggers are ignored by default.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(BodyTest, BadShapeDataIsLoggedAndTheRestRuns) {
  // Three values are wrong: an index of 7 with only two vertices, a mass of 0 and a direction of
  // 5. Loading must still succeed, and each fault is logged with its object and field.
  ASSERT_TRUE(engine().loadSceneFromText("Broken", R"({"objects": [
    {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
    {"name": "Heap", "components": [{"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0]], "indices": [0, 1, 7]}]},
    {"name": "Pole", "position": [3, 2, 0],
     "components": [{"type": "RigidBody", "mass": 0}, {"type": "CapsuleCollider", "direction": 5}]}
  ]})"));
  advance(2.0);
  EXPECT_TRUE(logged("Broken.json: /Heap: MeshCollider.indices: index 7"));
  EXPECT_TRUE(logged("Broken.json: /Pole: RigidBody.mass: must be above 0"));
  EXPECT_TRUE(logged("Broken.json: /Pole: CapsuleCollider.direction: 5 is not 0, 1 or 2"));
  // The pole's height shows that it fell from y = 2 and was caught by the ground, so its body
  // works in spite of the bad values.
  const float pole = pos(engine().find("/Pole")).y;
  EXPECT_TRUE(pole > 0.45f && pole < 1.05f) << pole;  // fell and lies or stands on the ground
}

TEST_F(BodyTest, StaticMeshColliderCarriesBodies) {
  SceneObject* floor = engine().createObject("Floor");
  // Four corners make a 10 m square at y = 0 out of two triangles. Both are wound
  // counter-clockwise seen from above, so their normals point up towards the ball.
  floor->addComponent<MeshCollider>()->setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                               {0, 2, 1, 0, 3, 2});
  SceneObject* ball = engine().createObject("Ball");
  ball->transform().setPosition({0, 2, 0});
  ball->addComponent<RigidBody>();
  ball->addComponent<SphereCollider>();
  advance(2.0);
  // The ball rests at its default radius of 0.5 above the floor; sinking through the mesh would
  // put it far below.
  EXPECT_NEAR(pos(ball).y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace cl::test
