/*
 * Checks that TypeRegistry accepts a name once and a type once and wants a base registered before
 * its derived type, with the mistakes run as death tests because they end the process.
 */
#include <gtest/gtest.h>

#include "platform/engine/behaviour.h"
#include "platform/engine/reflection.h"

namespace cl {
namespace {

struct Base : Behaviour {};
struct Derived : Base {};

void sameNameTwice() {
  TypeRegistry types;
  types.add<Base>("Base");
  types.add<Derived>("Base");
}
void sameTypeTwice() {
  TypeRegistry types;
  types.add<Base>("Base");
  types.add<Base>("Other");
}
void baseMissing() {
  TypeRegistry types;
  types.add<Derived, Base>("Derived");
}

TEST(RegistryDeathTest, ANameOrATypeTwiceAndAMissingBaseAreMistakes) {
  // This style runs the test binary anew for a death check instead of going on from a bare fork,
  // which matters once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(sameNameTwice(), "type name \"Base\" registered twice");
  EXPECT_DEATH(sameTypeTwice(), "\"Other\" is registered already, as \"Base\"");
  EXPECT_DEATH(baseMissing(), "the base of \"Derived\" is not registered yet");
}

TEST(Registry, ADerivedTypeIsItsBase) {
  TypeRegistry types;
  const TypeInfo& base = types.add<Base>("Base");
  const TypeInfo& derived = types.add<Derived, Base>("Derived");
  // base is used after Derived was added, so a reference from add has to stay valid while the
  // registry grows.
  EXPECT_TRUE(derived.isA(base));
  EXPECT_FALSE(base.isA(derived));
  EXPECT_EQ(types.find("Derived"), &derived);
}

}  // namespace
}  // namespace cl
