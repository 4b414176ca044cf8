/*
 * Tests when the settings service passes changes on to its folder and what it does when it has no
 * usable folder. Most tests install it on a private temporary folder, change a key and look at
 * unsavedCount, at the log or at a reopened store. The fixture installs no service itself, which
 * lets the last test see what happens without one.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/store/settings_service.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

namespace fs = std::filesystem;

class SettingsServiceTest : public test::EngineTest {
 protected:
  SettingsServiceTest() {
    // Process id and test name keep parallel runs out of each other's folder.
    dir_ = fs::temp_directory_path() /
           ("cl_settings_service_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir_);
  }
  ~SettingsServiceTest() override {
    // The engine goes first, while the folder still exists; left to the base class, it would be
    // destroyed after the folder was removed.
    engine_.reset();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(SettingsServiceTest, HandsChangesOffOnEveryTrigger) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> trigger;
    bool handsOff;
  };
  auto realTime = std::make_shared<ManualClock>();
  // Moves the real-time clock, then runs one frame, since it is in a frame that the service
  // notices the time. 1.1 seconds pass the one-second wait, 0.5 do not.
  auto realSeconds = [realTime](double s) {
    return [realTime, s](Engine& e) {
      realTime->advance(s);
      e.runFrames(1);
    };
  };
  const Case cases[] = {
      {"a frame after a second of real time", realSeconds(1.1), true},
      {"a frame after half a second of real time", realSeconds(0.5), false},
      // The frames' clock is the console's: however far it moves, real time is what counts.
      {"a minute of frames in no real time", [](Engine& e) { e.advance(60.0); }, false},
      {"focus lost", [](Engine& e) { e.notifyFocus(false); }, true},
      {"focus gained", [](Engine& e) { e.notifyFocus(true); }, false},
      {"paused", [](Engine& e) { e.notifyPause(true); }, true},
      {"resumed", [](Engine& e) { e.notifyPause(false); }, false},
      {"scene change", [](Engine& e) { e.loadSceneFromText("S", R"({"objects": []})"); }, true},
  };
  SettingsService& service = SettingsService::install(engine(), dir_);
  // Replaces real time with a clock the cases move by hand, so the outcome does not depend on how
  // fast the test runs.
  service.useClock(realTime);
  ASSERT_TRUE(service.persistent());
  step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.store().setInt("K", 1);
    service.store().requestSave();  // the second starts now
    // This change comes within the second that the request began, so it is still waiting when the
    // trigger runs.
    service.store().setInt("K", 2);
    ASSERT_EQ(service.store().unsavedCount(), 1u);
    c.trigger(engine());
    EXPECT_EQ(service.store().unsavedCount() == 0, c.handsOff);
  }
}

TEST_F(SettingsServiceTest, TheWriteBehindRunsOnRealTimeByDefault) {
  SettingsService& service = SettingsService::install(engine(), dir_);
  step();
  service.store().setInt("K", 1);
  service.store().requestSave();
  service.store().setInt("K", 2);
  engine().advance(5.0);  // five seconds of the manual clock take a few milliseconds
  // Five seconds would be well past the wait if the frames' clock counted. The frames must
  // themselves finish within a real second for this to hold.
  EXPECT_EQ(service.store().unsavedCount(), 1u);
}

TEST_F(SettingsServiceTest, AStoreInMemoryNeverSaysItFlushed) {
  SettingsService& service = SettingsService::installInMemory(engine());
  service.store().setInt("Game_Coins", 3);
  // Flushing reports whether the data became durable, which memory cannot offer.
  EXPECT_FALSE(service.flush());
}

TEST_F(SettingsServiceTest, QuitMakesEveryChangeDurable) {
  SettingsService::install(engine(), dir_);
  settings(engine()).setFloat("FuelValue", 37.25f);
  engine().shutdown();
  // The first engine is gone before the folder is opened again, so the value can only come from
  // disk.
  engine_.reset();
  auto reopened = SettingsStore::open(dir_, {});
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->getFloat("FuelValue"), 37.25f);
}

TEST_F(SettingsServiceTest, AnUnusableFolderFallsBackToMemoryAndSaysSo) {
  fs::create_directories(dir_.parent_path());
  std::FILE* f = std::fopen(dir_.c_str(), "w");  // a file where the folder should be
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  SettingsService& service = SettingsService::install(engine(), dir_);
  EXPECT_FALSE(service.persistent());
  EXPECT_TRUE(logged("Settings: cannot open the store"));
  EXPECT_TRUE(logged("in-memory store"));
  service.store().setInt("Game_Coins", 3);
  // The fallback store still works for the rest of the run.
  EXPECT_EQ(service.store().getInt("Game_Coins"), 3);
  step();
  fs::remove(dir_);
}

TEST_F(SettingsServiceTest, AMissingServiceIsReportedAndReplacedInMemory) {
  settings(engine()).setInt("A", 1);
  EXPECT_TRUE(logged("no SettingsService installed"));
  // A second call finds the value, so the replacement store is kept and not made anew on each
  // call.
  EXPECT_EQ(settings(engine()).getInt("A"), 1);
  EXPECT_FALSE(SettingsService::of(engine()).persistent());
}

}  // namespace
}  // namespace cl
