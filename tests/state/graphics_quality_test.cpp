/*
 * Drives the quality panel through its button, its saved value and a direct call, and compares the
 * label, the store and the renderer after each. A panel takes its choice from the store when it is
 * shown, so the tests write the key first and then build a panel.
 */
#include "state/graphics_quality.h"

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "state/saved_keys.h"
#include "state_fixture.h"

namespace cl::test {
namespace {

class GraphicsQualityTest : public StateTest {
 protected:
  GraphicsQualityTest() : renderer(engine().subsystem<Renderer>()) {}
  GraphicsQuality& panel() {
    // Wired while hidden, as a scene's panel is, then shown.
    SceneObject* o = engine().createObject("Quality");
    o->setActive(false);
    auto* q = o->addComponent<GraphicsQuality>();
    // The label has to be wired before the object is activated, since the tests read its text
    // right after panel() returns.
    q->label.reset(engine().createObject("Label", o)->addComponent<Text>());
    o->setActive(true);
    return *q;
  }
  Renderer* renderer = nullptr;
};

// The button steps through the choices; each is saved at once and reaches the renderer.
TEST_F(GraphicsQualityTest, TheButtonStepsThroughTheChoicesAndEachIsSavedAndApplied) {
  GraphicsQuality& q = panel();
  EXPECT_EQ(q.label->text, "AUTO");
  const struct {
    const char* label;
    float saved;
  } steps[] = {{"LOW", 0.5f}, {"MEDIUM", 0.75f}, {"HIGH", 1.0f}, {"AUTO", 0.0f}};
  // Order matters: the panel starts at AUTO with nothing saved, and four presses bring it round to
  // AUTO again.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.label);
    q.NextQuality();
    EXPECT_EQ(q.label->text, s.label);
    EXPECT_FLOAT_EQ(read(store(), keys::kRenderScale), s.saved);
    EXPECT_EQ(renderer->renderScaleAutomatic(), s.saved == 0.0f);
    EXPECT_FLOAT_EQ(renderer->renderScale(), s.saved > 0.0f ? s.saved : 1.0f);
  }
}

TEST_F(GraphicsQualityTest, TheLabelShowsTheSavedChoiceAndStrayValuesReadAsTheNearest) {
  const struct {
    float saved;
    const char* shown;
  } cases[] = {{0.75f, "MEDIUM"}, {0.55f, "LOW"}, {0.9f, "HIGH"}, {-1.0f, "AUTO"}};
  // 0.55 is 0.05 from LOW but 0.2 from MEDIUM; 0.9 is 0.1 from HIGH but 0.15 from MEDIUM.
  for (const auto& c : cases) {
    write(store(), keys::kRenderScale, c.saved);
    EXPECT_EQ(panel().label->text, c.shown) << c.saved;
  }
  panel().SetQuality(7);  // a bad argument from scene data
  // The loop last wrote -1, so 0 here was written since.
  EXPECT_FLOAT_EQ(read(store(), keys::kRenderScale), 0.0f);
}

}  // namespace
}  // namespace cl::test
