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
// web-view package's UI thread), short toasts (recorded for the console and shown on screen by
// the toast overlay) and plugin classes with their static fields and methods, found by name.
class OsBridge : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  struct Config {
    std::filesystem::path externalStorage;  // empty: "external" in the working directory
    bool hasActivity = true;                // false: as before the activity exists
    // A phone's runtime, whose intents reach other apps; the desktop stand-in records them.
    bool android = false;
  };

  // An intent handed to the runtime: an action, a content type and text extras.
  struct Intent {
    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";

    std::string action;
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;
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
  bool android() const { return config_.android; }
  // The current activity starts the intent; false with `error` when there is none.
  bool startActivity(Intent intent, std::string& error);
  const std::vector<Intent>& startedIntents() const { return intents_; }

  UiThread& uiThread();
  bool postToUiThread(std::function<void()> task);
  // Shows a toast for the activity; made on the UI thread, as the runtime wants.
  void showToast(std::string text, int duration = 0);
  std::vector<Toast> toasts() const;
  // Puts the toasts that the UI thread has made since the last frame on screen.
  void onAnimate() override;

  // Plugin classes by name, and the runtime's "android.os.Build$VERSION" (SDK_INT: the
  // device's API level); none with "class not found: NAME" in `error`.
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
  std::size_t toastsShown_ = 0;
  std::vector<Intent> intents_;
  mutable std::mutex webviewMutex_;
  mutable std::string webviewApplied_ = "ok";  // the environment's "webview" the plugin follows
};

}  // namespace cl
