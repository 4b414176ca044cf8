#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/application.h"
#include "app/console.h"
#include "app/installation.h"
#include "platform/engine/engine.h"
#include "platform/services/os_bridge.h"
#include "platform/store/settings_store.h"
#include "support/small_disk.h"

namespace cl {
namespace {

namespace fs = std::filesystem;

bool toastShown(Engine& engine, const std::string& text) {
  for (int i = 0; i < 500; ++i) {  // the toast is made on the UI thread
    for (const auto& t : OsBridge::of(engine).toasts())
      if (t.text == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The game started on a disk that is already full: the saved coins show, the player is told
// that progress cannot be saved, and quit does not claim that the changes reached the disk.
TEST(FullDisk, TheGameShowsSavedProgressSaysItCannotSaveAndNeverClaimsItDid) {
  const fs::path dir = fs::temp_directory_path() / ("cl_full_disk_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto scenario = [](test::SmallDisk& disk) -> std::string {
    AppOptions options;
    options.headless = true;
    options.console = true;
    options.dataDir = disk.dir();
    options.assetDir = COACHLINE_ASSET_DIR;
    options.scene = "ConsoleTest";
    {
      auto store = SettingsStore::open(disk.dir(), {});
      CL_CHECK_OR_REPORT(store);
      store->setInt("Game_Coins", 390);
      CL_CHECK_OR_REPORT(store->flush());
    }
    disk.fill();
    Application app(options);
    Console& console = app.console();
    CL_CHECK_OR_REPORT(console.execute("settings get Game_Coins").find("\"value\":390") !=
                       std::string::npos);
    CL_CHECK_OR_REPORT(toastShown(app.engine(), kCannotSaveToast));
    CL_CHECK_OR_REPORT(
        console.execute("call /Holder GameManager set_Coins 500").find("\"ok\":true") !=
        std::string::npos);
    CL_CHECK_OR_REPORT(console.execute("quit") == R"({"ok":true,"flushed":false})");
    return {};
  };
  EXPECT_TRUE(test::SmallDisk::run(dir, scenario));
  fs::remove_all(dir);
  if (test::SmallDisk::skipped())
    GTEST_SKIP() << "no mount namespace here: run as root or allow user namespaces";
}

}  // namespace
}  // namespace cl
