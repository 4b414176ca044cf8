/*
 * Exercises the bridge between the main thread and the UI thread on which plugin calls and toasts
 * run. Tests post work there and call waitIdle before reading what it wrote. Failures are expected
 * back as false plus an error text, or as a log line, not as exceptions. The storage tests at the
 * end cover how external paths and file URLs map into one folder and which ones are refused.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/packages/webview/plugin_registry.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/packages/webview/web_view_warmup_plugin.h"
#include "platform/services/os_bridge.h"
#include "support/engine_fixture.h"

namespace cl::test {
namespace {

class WebViewTest : public EngineTest {
 protected:
  OsBridge& bridge() { return OsBridge::of(engine()); }

  // What the splash does on the UI thread; the flags are what the main thread polls.
  struct Flags {
    // The flags may be polled while the task runs. The error text is a plain string, so read it
    // only after a flag is set or waitIdle has returned.
    std::atomic<bool> warmed{false}, failed{false};
    std::string error;
  };
  void warmUp(Flags& flags, std::string_view className = WebViewWarmupPlugin::kClassName) {
    auto activity = bridge().currentActivity();
    // ASSERT_TRUE leaves only this helper. Without an activity the calling test carries on with
    // both flags false.
    ASSERT_TRUE(activity);
    // Copied because the task runs later on another thread, where a view might outlive its text.
    std::string name(className);
    activity->runOnUiThread([this, &flags, activity, name] {
      std::string error;
      std::shared_ptr<PluginObject> plugin;
      // Each step runs only if the one before succeeded, so the error text belongs to the first
      // failure. The activity goes first because the warm-up call refuses to run without it.
      bool ok = bridge().setStaticField(name, "mainActivity", PluginValue(activity), error) &&
                (plugin = bridge().callStaticObject(name, "getInstance", error)) &&
                plugin->call("WamupTheWebview", nullptr, error);
      // Stored before the flag is raised, so whoever sees the flag also finds the complete text.
      flags.error = error;
      (ok ? flags.warmed : flags.failed) = true;
    });
    // The task refers to the caller's flags, so it has to finish before this returns.
    bridge().uiThread().waitIdle();
  }
};

TEST_F(WebViewTest, WarmUpCreatesAWebViewOnTheUiThread) {
  Flags flags;
  warmUp(flags);
  EXPECT_TRUE(flags.warmed);
  EXPECT_FALSE(flags.failed);
  EXPECT_EQ(WebViewWarmupPlugin::webViewsCreated(), 1);
  PluginValue activity;
  std::string error;
  ASSERT_TRUE(
      bridge().getStaticField(WebViewWarmupPlugin::kClassName, "mainActivity", activity, error));
  EXPECT_TRUE(activity.has_value());
}

TEST_F(WebViewTest, FailuresReachTheCallerAsText) {
  struct Case {
    const char* name;
    bool simulateFailure;
    const char* className;
    const char* error;
  } cases[] = {
      {"environment", true, WebViewWarmupPlugin::kClassName, "MissingWebViewPackageException"},
      {"missing class", false, "com.example.Nothing", "class not found: com.example.Nothing"},
  };
  for (const Case& c : cases) {
    WebViewWarmupPlugin::Simulation sim;
    // The simulation setting is static and outlasts a pass, so every case sets it afresh; the last
    // one leaves it at false.
    sim.fail = c.simulateFailure;
    WebViewWarmupPlugin::setSimulation(sim);
    Flags flags;
    warmUp(flags, c.className);
    EXPECT_TRUE(flags.failed) << c.name;
    EXPECT_FALSE(flags.warmed) << c.name;
    EXPECT_NE(flags.error.find(c.error), std::string::npos) << c.name << ": " << flags.error;
  }
  EXPECT_EQ(WebViewWarmupPlugin::webViewsCreated(), 0);
}

TEST_F(WebViewTest, PluginRefusesTheWrongThreadAndAMissingActivity) {
  std::string error;
  auto plugin =
      PluginRegistry::find(WebViewWarmupPlugin::kClassName)->callStaticObject("getInstance", error);
  ASSERT_TRUE(plugin);
  // Called from the test's own thread, which the plugin has to refuse.
  EXPECT_FALSE(plugin->call("WamupTheWebview", nullptr, error));
  EXPECT_NE(error.find("UI thread"), std::string::npos) << error;

  std::string onUi;
  // The same call on the UI thread gets past the thread check and then fails because no activity
  // was set.
  bridge().postToUiThread([&] { plugin->call("WamupTheWebview", nullptr, onUi); });
  bridge().uiThread().waitIdle();
  EXPECT_NE(onUi.find("mainActivity is null"), std::string::npos) << onUi;

  EXPECT_FALSE(plugin->call("Nope", nullptr, error));
  EXPECT_NE(error.find("no method Nope"), std::string::npos);
  EXPECT_FALSE(PluginRegistry::find(WebViewWarmupPlugin::kClassName)
                   ->setStatic("other", PluginValue(1), error));
}

TEST_F(WebViewTest, UiThreadRunsTasksInOrderOffTheMainThread) {
  UiThread& ui = UiThread::of(engine());
  // Needs no lock: only the UI thread appends, and the test reads it after waitIdle.
  std::vector<int> order;
  std::thread::id seen;
  for (int i = 0; i < 5; ++i)
    ui.post([&, i] {
      order.push_back(i);
      seen = std::this_thread::get_id();
    });
  // A throwing task is logged and must not end the thread, as the 99 posted after it shows.
  ui.post([] { throw std::runtime_error("boom"); });
  ui.post([&] { order.push_back(99); });
  ui.waitIdle();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 99}));
  EXPECT_NE(seen, std::this_thread::get_id());
  EXPECT_TRUE(logged("UI thread: a task failed: boom"));
  ui.stop();
  // Once stopped, the thread takes no more work and post says so.
  EXPECT_FALSE(ui.post([] {}));
}

TEST_F(WebViewTest, ToastsAreMadeOnTheUiThreadAndRecorded) {
  bridge().showToast("No Internet Connection");
  // The toast is recorded by a UI thread task, so the list is complete only after this wait.
  bridge().uiThread().waitIdle();
  ASSERT_EQ(bridge().toasts().size(), 1u);
  EXPECT_EQ(bridge().toasts()[0].text, "No Internet Connection");
  EXPECT_EQ(bridge().toasts()[0].duration, 0);
}

TEST_F(WebViewTest, NoActivityBeforeTheAppHasOne) {
  bridge().setActivityAvailable(false);
  EXPECT_FALSE(bridge().currentActivity());
  bridge().setActivityAvailable(true);
  EXPECT_TRUE(bridge().currentActivity());
}

TEST_F(WebViewTest, ExternalStorageStaysInsideItsFolder) {
  auto root = std::filesystem::path(::testing::TempDir()) / "coachline_external_test";
  // Appending an empty path adds a trailing separator, yet the folder reported below has to equal
  // the path without it.
  OsBridge& b = OsBridge::install(engine(), OsBridge::Config{root / "", true});
  EXPECT_EQ(b.externalStorageDirectory(), root);
  EXPECT_EQ(*b.resolveExternal("sdcard/Music/a.mp3"), root / "sdcard/Music/a.mp3");
  EXPECT_EQ(*b.fileUrlToPath("file:///sdcard/Music/a.mp3"), root / "sdcard/Music/a.mp3");
  // The first .. cancels sdcard and the second climbs out of the root, so the path is refused.
  EXPECT_FALSE(b.resolveExternal("sdcard/../../etc/passwd"));
  // Joining an absolute path with / would replace the root altogether, so it has to be refused as
  // well.
  EXPECT_FALSE(b.resolveExternal("/etc/passwd"));
  EXPECT_FALSE(b.fileUrlToPath("http://example.com/a.mp3"));
  // The path resolves inside the root, but no such file was created.
  EXPECT_FALSE(b.externalFileExists("sdcard/Music/a.mp3"));
}

TEST(OsBridgeInstall, DataFolderGivesExternal) {
  Engine engine(EngineConfig{COACHLINE_ASSET_DIR, std::make_shared<ManualClock>(), false});
  // Given just a data folder, install uses its external subfolder.
  EXPECT_EQ(OsBridge::install(engine, std::filesystem::path("/data/coachline"))
                .externalStorageDirectory(),
            std::filesystem::path("/data/coachline/external"));
}

}  // namespace
}  // namespace cl::test
