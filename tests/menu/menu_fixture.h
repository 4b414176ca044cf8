#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/console.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/services/analytics_log.h"
#include "platform/services/wall_clock.h"
#include "platform/store/settings_service.h"
#include "state/saved_keys.h"
#include "support/served_switches.h"

namespace cl::test {

// One program run of the real menu scene, headless on a manual clock with a fresh store. The
// saved values a test needs go in before the scene starts (newRun with `saved`).
class MenuTest : public ::testing::Test {
 protected:
  using Saved = std::vector<std::pair<std::string, int>>;

  MenuTest() { newRun({}); }
  ~MenuTest() override {
    app_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // A new run (class-wide values reset) on the same data folder, starting in MainMenu.
  void newRun(const Saved& saved) {
    app_.reset();
    AppOptions o;
    o.headless = true;
    o.console = true;
    o.assetDir = COACHLINE_ASSET_DIR;
    o.scene = "ConsoleTest";
    o.dataDir = dataDir_;
    app_ = std::make_unique<Application>(o);
    for (const auto& [key, value] : saved) store().setInt(key, value);
    test::switchOffCrossPromotionInterstitial(engine());
    if (pinnedUtc_) WallClock::of(engine()).setUtcNow(*pinnedUtc_);
    ASSERT_TRUE(engine().loadSceneNow("MainMenu"));
    step();
  }

  Engine& engine() { return app_->engine(); }
  SettingsStore& store() { return settings(engine()); }
  void step(int frames = 1) { engine().runFrames(frames); }
  void advance(double seconds) { engine().advance(seconds); }
  SceneObject& at(const std::string& path) {
    SceneObject* o = engine().find(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    static SceneObject* none = nullptr;
    return o ? *o : *none;
  }
  bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
  template <class T>
  T& component(const std::string& path) {
    T* c = at(path).getComponent<T>();
    if (!c) ADD_FAILURE() << "no component on " << path;
    return *c;
  }
  // Console commands, as a player's script would send them.
  nlohmann::json cmd(const std::string& line) {
    return nlohmann::json::parse(app_->console().execute(line));
  }
  std::vector<std::string> events(AnalyticsSink sink = AnalyticsSink::Engine) {
    return AnalyticsLog::of(engine()).names(sink);
  }
  // Click sounds played so far.
  int clicks() {
    int n = 0;
    for (const auto& s : engine().subsystem<AudioSystem>()->played())
      n += s.clip == "click" ? 1 : 0;
    return n;
  }

  std::filesystem::path dataDir_ =
      std::filesystem::temp_directory_path() /
      ("cl_menu_" + std::to_string(::getpid()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<Application> app_;
  // The wall clock each run starts at, set before the scene starts; none: the system's time.
  std::optional<double> pinnedUtc_;
};

}  // namespace cl::test
