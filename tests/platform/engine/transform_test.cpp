#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace cl::test {
namespace {

using TransformTest = EngineTest;

// What mirrors transforms (physics, rendering, layout) redoes its work when the change count
// moves: a move moves it, for the children too, and writing what is there does not.
TEST_F(TransformTest, AChangeCountsAndAWriteOfTheSamePlacementDoesNot) {
  SceneObject* parent = engine().createObject("Parent");
  SceneObject* child = engine().createObject("Child", parent);
  Transform& p = parent->transform();
  Transform& c = child->transform();
  p.setPosition(Vec3(1, 2, 3));
  p.setEulerAngles(Vec3(0, 30, 0));
  c.setLocalPosition(Vec3(0, 0, 4));
  const std::uint64_t parentCount = p.changeCount(), childCount = c.changeCount();

  p.setPosition(p.position());
  p.setLocalRotation(p.localRotation());
  p.setLocalScale(p.localScale());
  c.setLocalPosition(c.localPosition());
  EXPECT_EQ(p.changeCount(), parentCount);
  EXPECT_EQ(c.changeCount(), childCount);

  p.setLocalScale(Vec3(2.0f));
  EXPECT_GT(p.changeCount(), parentCount);
  EXPECT_GT(c.changeCount(), childCount) << "the child moved with it";
  EXPECT_NEAR(c.position().z, p.position().z + 2 * 4 * std::cos(glm::radians(30.0f)), 1e-4f);
}

}  // namespace
}  // namespace cl::test
