#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/services/os_bridge.h"
#include "platform/services/toast_overlay.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

class ToastOverlayTest : public test::EngineTest {
 protected:
  ToastOverlayTest() {
    registerUiTypes(engine().types());
    installUi(engine());
    bridge = &OsBridge::install(engine(), OsBridge::Config{});
  }
  // The UI thread makes the toast; the next frame puts it on screen.
  void toast(const char* text, int duration) {
    bridge->showToast(text, duration);
    UiThread::of(engine()).waitIdle();
    step();
  }
  // What the renderer would draw now.
  bool drawn(const std::string& text) {
    bool found = false;
    engine().subsystem<UiSystem>()->forEachDrawable(
        [&](const UiDrawItem& item) { found = found || (item.text && item.text->text == text); });
    return found;
  }
  OsBridge* bridge = nullptr;
};

TEST_F(ToastOverlayTest, AToastIsDrawnOverTheSceneForItsDurationAndSurvivesASceneChange) {
  toast("Link copied", 0);
  ASSERT_NE(engine().find("/Platform/Toast"), nullptr);
  ToastOverlay& overlay = ToastOverlay::of(engine());
  EXPECT_TRUE(overlay.showing());
  EXPECT_TRUE(drawn("Link copied"));
  ASSERT_TRUE(engine().loadSceneFromText("Other", R"({"objects": []})"));
  advance(ToastOverlay::kShortSeconds - 0.2);
  EXPECT_TRUE(overlay.showing());
  advance(0.4);
  EXPECT_FALSE(overlay.showing());
  EXPECT_FALSE(drawn("Link copied"));

  // A long toast stays longer; a newer one replaces it and starts its own time.
  toast("Saved", 1);
  advance(ToastOverlay::kShortSeconds + 0.5);
  EXPECT_TRUE(overlay.showing());
  toast("Again", 0);
  EXPECT_EQ(overlay.text(), "Again");
  advance(ToastOverlay::kShortSeconds - 0.2);
  EXPECT_TRUE(overlay.showing());
  EXPECT_EQ(bridge->toasts().size(), 2u + 1u);
}

}  // namespace
}  // namespace cl
