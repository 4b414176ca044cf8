#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"
#include "platform/packages/webview/plugin_class.h"

namespace cl {

class Engine;
class UiThread;

// The bridge to the phone's runtime, as desktop stand-in: the external storage directory
// (a folder "external" in the data folder), the current activity with its UI thread (the
// web-view package's UI thread), short toasts (recorded for the console; the platform overlay
// draws them) and plugin classes with their static fields and methods, found by name.
class OsBridge : public Subsystem {
 public:
  struct Config {
    std::filesystem::path externalStorage;  // empty: "external" in the working directory
    bool hasActivity = true;                // false: as before the activity exists
  };

  // The running activity; its UI thread runs what is posted to it.
  class Activity {
   public:
    Activity(OsBridge& bridge, std::string name) : bridge_(bridge), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool runOnUiThread(std::function<void()> task);

   private:
    OsBridge& bridge_;
    std::string name_;
  };

  struct Toast {
    std::string text;
    int duration = 0;  // 0 short, 1 long
  };

  OsBridge(Engine& engine, Config config);
  ~OsBridge() override;

  static OsBridge& install(Engine& engine, Config config);
  // External storage in `dataDir`/external.
  static OsBridge& install(Engine& engine, const std::filesystem::path& dataDir);
  // The engine's bridge; one with the default configuration when none was installed.
  static OsBridge& of(Engine& engine);

  const std::filesystem::path& externalStorageDirectory() const { return config_.externalStorage; }
  // What `relative` leads to under the external storage directory, links followed; none when
  // that would leave the folder (an absolute path, ".." climbing out, a link pointing out).
  std::optional<std::filesystem::path> resolveExternal(std::string_view relative) const;
  bool externalFileExists(std::string_view relative) const;
  // "file:///sdcard/..." as the runtime maps it: the file under external storage.
  std::optional<std::filesystem::path> fileUrlToPath(std::string_view url) const;

  std::shared_ptr<Activity> currentActivity() const;
  void setActivityAvailable(bool available);

  UiThread& uiThread();
  bool postToUiThread(std::function<void()> task);
  // Shows a toast for the activity; made on the UI thread, as the runtime wants.
  void showToast(std::string text, int duration = 0);
  std::vector<Toast> toasts() const;

  // Plugin classes by name; none with "class not found: NAME" in `error`.
  std::shared_ptr<PluginClass> findClass(std::string_view className,
                                         std::string* error = nullptr) const;
  bool setStaticField(std::string_view className, std::string_view field, PluginValue value,
                      std::string& error);
  bool getStaticField(std::string_view className, std::string_view field, PluginValue& out,
                      std::string& error) const;
  std::shared_ptr<PluginObject> callStaticObject(std::string_view className,
                                                 std::string_view method, std::string& error);

 private:
  Engine& engine_;
  Config config_;
  std::shared_ptr<Activity> activity_;
  mutable std::mutex toastMutex_;
  std::vector<Toast> toasts_;
};

}  // namespace cl
