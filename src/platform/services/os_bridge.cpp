/*
 * Gives game code a desktop version of a phone runtime: a storage folder, an activity, toasts and
 * plugin classes reached by name. Paths and file URLs end in resolveExternal, which refuses
 * whatever leads out of the folder. Toasts are appended by a task on the UI thread and put on
 * screen by onAnimate, with toastMutex_ guarding the list between them. Static field and method
 * calls go through findClass, which also passes the environment's web view mode on to the warm-up
 * plugin. install has to run before the first call to of, which otherwise adds a bridge with
 * default settings.
 */
#include "platform/services/os_bridge.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/packages/webview/plugin_registry.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/packages/webview/web_view_warmup_plugin.h"
#include "platform/services/services_environment.h"
#include "platform/services/toast_overlay.h"

namespace cl {

namespace {
constexpr std::string_view kFileUrl = "file:///";

// The runtime's own "android.os.Build$VERSION": SDK_INT is the device's API level of the
// services environment.
class BuildVersion final : public PluginClass {
 public:
  static constexpr const char* kName = "android.os.Build$VERSION";
  explicit BuildVersion(const ServicesEnvironment& env) : env_(env) {}
  const std::string& name() const override { return name_; }
  bool setStatic(std::string_view field, PluginValue, std::string& error) override {
    error = name_ + "." + std::string(field) + " is final";
    return false;
  }
  bool getStatic(std::string_view field, PluginValue& out, std::string& error) const override {
    if (field != "SDK_INT") {
      error = "no static field " + name_ + "." + std::string(field);
      return false;
    }
    out = env_.device().apiLevel;
    return true;
  }
  std::shared_ptr<PluginObject> callStaticObject(std::string_view method,
                                                 std::string& error) override {
    error = "no static method " + name_ + "." + std::string(method);
    return nullptr;
  }

 private:
  const ServicesEnvironment& env_;
  std::string name_ = kName;
};
}  // namespace

bool OsBridge::Activity::runOnUiThread(std::function<void()> task) {
  return bridge_.postToUiThread(std::move(task));
}

OsBridge::OsBridge(Engine& engine, Config config) : engine_(engine), config_(std::move(config)) {
  if (config_.externalStorage.empty()) {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    config_.externalStorage = (ec ? std::filesystem::path(".") : cwd) / "external";
  }
  // isInside compares element by element, so the folder must hold no "." or ".." and no trailing
  // slash: "data/./external/" ends up as "data/external".
  config_.externalStorage = config_.externalStorage.lexically_normal();
  // "dir/" ends in an empty element that no file below it shares.
  if (!config_.externalStorage.has_filename() && config_.externalStorage.has_parent_path())
    config_.externalStorage = config_.externalStorage.parent_path();
  setActivityAvailable(config_.hasActivity);
}

OsBridge::~OsBridge() = default;

OsBridge& OsBridge::install(Engine& engine, Config config) {
  if (OsBridge* b = engine.subsystem<OsBridge>()) {
    engine.log().error("OsBridge: installed twice; the first one stays");
    return *b;
  }
  return engine.addSubsystem(std::make_unique<OsBridge>(engine, std::move(config)));
}

OsBridge& OsBridge::install(Engine& engine, const std::filesystem::path& dataDir) {
  Config c;
  c.externalStorage = dataDir / "external";
  return install(engine, std::move(c));
}

OsBridge& OsBridge::of(Engine& engine) {
  if (OsBridge* b = engine.subsystem<OsBridge>()) return *b;
  return engine.addSubsystem(std::make_unique<OsBridge>(engine, Config{}));
}

namespace {
// Compares whole path elements, so "/d/external2" is not inside "/d/external", while the folder
// counts as inside itself. Neither path is looked up on disk, so callers normalise or resolve both
// first.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return mismatch.first == folder.end();
}
}  // namespace

std::optional<std::filesystem::path> OsBridge::resolveExternal(std::string_view relative) const {
  std::filesystem::path rel(relative);
  // Joining an absolute path would replace the storage folder instead of extending it; a root name
  // such as "C:" can do the same without being absolute.
  if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  // With the folder "/d/external", "a/../b.txt" gives "/d/external/b.txt" and passes, while
  // "../b.txt" gives "/d/b.txt" and is refused below.
  std::filesystem::path full = (config_.externalStorage / rel).lexically_normal();
  // Still inside the folder once ".." is folded away...
  if (!isInside(full, config_.externalStorage)) return std::nullopt;
  // ...and once every link on the way is followed.
  std::error_code ec, folderEc;
  // The weak form accepts a path whose last parts do not exist yet, so a file still to be written
  // resolves too.
  std::filesystem::path real = std::filesystem::weakly_canonical(full, ec);
  // The folder may itself be reached through a link, so it is resolved before the two are
  // compared.
  std::filesystem::path folder =
      std::filesystem::weakly_canonical(config_.externalStorage, folderEc);
  if (ec || folderEc || !isInside(real, folder)) return std::nullopt;
  return real;
}

bool OsBridge::externalFileExists(std::string_view relative) const {
  auto path = resolveExternal(relative);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::filesystem::path> OsBridge::fileUrlToPath(std::string_view url) const {
  if (url.substr(0, kFileUrl.size()) != kFileUrl) return std::nullopt;
  return resolveExternal(url.substr(kFileUrl.size()));
}

std::shared_ptr<OsBridge::Activity> OsBridge::currentActivity() const {
  return activity_;
}

// Making it available twice keeps the same object; a caller still holding the pointer keeps a
// withdrawn activity alive.
void OsBridge::setActivityAvailable(bool available) {
  if (available && !activity_)
    activity_ = std::make_shared<Activity>(*this, "com.coachline.game.MainActivity");
  else if (!available)
    activity_.reset();
}

bool OsBridge::startActivity(Intent intent, std::string& error) {
  if (!activity_) {
    error = "no current activity";
    return false;
  }
  // Logged before the move below empties the intent; the extras stay out of the log.
  engine_.log().plain("OsBridge: " + activity_->name() + " starts " + intent.action + " (" +
                      intent.type + ")");
  intents_.push_back(std::move(intent));
  return true;
}

UiThread& OsBridge::uiThread() {
  return UiThread::of(engine_);
}

bool OsBridge::postToUiThread(std::function<void()> task) {
  if (uiThread().post(std::move(task))) return true;
  engine_.log().error("OsBridge: the UI thread has stopped; a task was dropped");
  return false;
}

void OsBridge::showToast(std::string text, int duration) {
  postToUiThread([this, text = std::move(text), duration] {
    std::lock_guard lock(toastMutex_);
    toasts_.push_back(Toast{text, duration});
  });
}

std::vector<OsBridge::Toast> OsBridge::toasts() const {
  std::lock_guard lock(toastMutex_);
  return toasts_;
}

void OsBridge::onAnimate() {
  std::optional<Toast> latest;
  {
    std::lock_guard lock(toastMutex_);
    if (toastsShown_ == toasts_.size()) return;
    // The list only grows, so a count marks what is shown: with 2 shown and 5 made, only the fifth
    // goes on screen and the count becomes 5. The others remain readable through toasts().
    toastsShown_ = toasts_.size();
    latest = toasts_.back();
  }
  // Called after the lock is released, so the overlay's work does not hold up the UI thread's next
  // toast.
  ToastOverlay::of(engine_).show(latest->text, latest->duration);
}

std::shared_ptr<PluginClass> OsBridge::findClass(std::string_view className,
                                                 std::string* error) const {
  if (className == BuildVersion::kName)
    return std::make_shared<BuildVersion>(ServicesEnvironment::of(engine_));
  if (className == WebViewWarmupPlugin::kClassName) {
    // The simulated web view behaves as the environment says when it is reached; a value is
    // applied when it differs from the last one applied (the plugin starts as "ok").
    auto mode = ServicesEnvironment::of(engine_).get("webview");
    const std::string value = mode && mode->is_string() ? mode->get<std::string>() : "ok";
    std::lock_guard lock(webviewMutex_);
    if (value != webviewApplied_) {
      // Starts from the current simulation so that fields other than these two keep their values.
      WebViewWarmupPlugin::Simulation sim = WebViewWarmupPlugin::simulation();
      sim.fail = value == "fail";
      sim.hang = value == "hang";
      WebViewWarmupPlugin::setSimulation(sim);
      webviewApplied_ = value;
    }
  }
  return PluginRegistry::find(className, error);
}

bool OsBridge::setStaticField(std::string_view className, std::string_view field, PluginValue value,
                              std::string& error) {
  // A failed lookup has already filled error, so a null class only has to return false.
  auto c = findClass(className, &error);
  return c && c->setStatic(field, std::move(value), error);
}

bool OsBridge::getStaticField(std::string_view className, std::string_view field, PluginValue& out,
                              std::string& error) const {
  auto c = findClass(className, &error);
  return c && c->getStatic(field, out, error);
}

std::shared_ptr<PluginObject> OsBridge::callStaticObject(std::string_view className,
                                                         std::string_view method,
                                                         std::string& error) {
  auto c = findClass(className, &error);
  return c ? c->callStaticObject(method, error) : nullptr;
}

}  // namespace cl
