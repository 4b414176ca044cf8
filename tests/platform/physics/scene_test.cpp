#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/engine/reflection.h"

namespace cl::test {
namespace {

using SceneTest = PhysicsTest;

Json field(SceneObject* o, const char* component, const char* name) {
  Json out;
  Component* c = o ? findComponentByTypeName(*o, component) : nullptr;
  if (c) writeField(*c, name, out);
  return out;
}

// The box starts on the ramp, slides down it and comes to rest inside the goal volume.
TEST_F(SceneTest, BoxSlidesDownTheRampIntoTheGoal) {
  ASSERT_TRUE(engine().loadSceneNow("physics_ramp"));
  // The scene's door needs the animation and audio types, which this test does not register.
  for (const auto& line : engine().log().lines())
    EXPECT_NE(line.text.find("/Door"), std::string::npos) << line.text;
  SceneObject* box = engine().find("/Box");
  SceneObject* goal = engine().find("/Goal");
  ASSERT_TRUE(box && goal);
  const Vec3 start = pos(box);

  advance(1.0);
  EXPECT_GT(pos(box).z, start.z + 0.5f);  // sliding, not stuck
  EXPECT_EQ(field(goal, "TriggerRecorder", "enteredCount"), 0);
  advance(5.0);

  EXPECT_EQ(field(goal, "TriggerRecorder", "enteredCount"), 1);
  EXPECT_EQ(field(goal, "TriggerRecorder", "lastEntered"), "Box");
  EXPECT_EQ(field(goal, "TriggerRecorder", "exitedCount"), 0);
  EXPECT_EQ(field(box, "TriggerRecorder", "enteredCount"), 1);
  EXPECT_EQ(field(box, "TriggerRecorder", "lastEntered"), "Goal");
  EXPECT_GE(field(box, "TriggerRecorder", "collisionCount").get<int>(), 1);
  EXPECT_EQ(field(box, "TriggerRecorder", "lastCollision"), "Ground");
  EXPECT_TRUE(box->getComponent<RigidBody>()->isSleeping());
}

}  // namespace
}  // namespace cl::test
