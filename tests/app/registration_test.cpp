#include <gtest/gtest.h>

#include "app/application.h"
#include "app/installation.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {
namespace {

// Every type the running game knows is the one its name finds, and so is every base: a type
// registered again would leave earlier types pointing at a stale base.
void expectOneEntryPerType(const TypeRegistry& types) {
  for (const TypeInfo* t : types.all()) {
    EXPECT_EQ(types.find(t->name), t) << t->name;
    if (t->base) {
      EXPECT_EQ(types.find(t->base->name), t->base) << t->name;
    }
  }
  const TypeInfo* selectable = types.find("Selectable");
  ASSERT_TRUE(selectable);
  for (const char* button : {"Button", "Toggle", "Slider", "RaceButton"}) {
    ASSERT_TRUE(types.find(button)) << button;
    EXPECT_TRUE(types.find(button)->isA(*selectable)) << button;
  }
}

TEST(Registration, TheApplicationRegistersEachTypeOnceAfterItsBase) {
  AppOptions options;
  options.headless = true;
  options.console = true;
  options.assetDir = COACHLINE_ASSET_DIR;
  options.scene = "ConsoleTest";
  Application app(options);
  expectOneEntryPerType(app.engine().types());
  EXPECT_GT(app.engine().types().all().size(), 80u);
}

TEST(Registration, AllTypesRegisterIntoAFreshRegistry) {
  TypeRegistry types;
  registerAllTypes(types);
  expectOneEntryPerType(types);
}

}  // namespace
}  // namespace cl
