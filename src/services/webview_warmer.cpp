/*
 * Warms the web view up across two threads: PreWarming starts a routine on the main thread, the
 * routine posts the plugin calls to the UI thread, and the task answers through shared atomic
 * flags that the routine polls. Completion is a failure flag or isWarmedUP, which the routine sets
 * last. Each failure path ends in fail(), so a waiting caller is released in that case too.
 */
#include "services/webview_warmer.h"

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/packages/webview/web_view_warmup_plugin.h"
#include "platform/services/os_bridge.h"
#include "services/coroutine_runner.h"

namespace cl {

namespace {

const char* boolText(bool value) {
  return value ? "True" : "False";
}

void fail(Log& log, WebviewWarmer::TaskFlags& flags, const std::string& why) {
  // Logged before the flag is set, so the error line is written before any waiter sees the
  // failure.
  log.error("Exception occurred while creating webview " + why);
  flags.isExceptionOccurred = true;
}

}  // namespace

std::shared_ptr<WebviewWarmer::TaskFlags> WebviewWarmer::flags() {
  // Created on first use. The two readers below do not create it and answer false until then.
  if (!flags_.get()) flags_ = std::make_shared<TaskFlags>();
  return flags_.get();
}

bool WebviewWarmer::isWebViewWarmedUp() {
  return flags_.get() && flags_.get()->isWebViewWarmedUp;
}

bool WebviewWarmer::isExceptionOccurred() {
  return flags_.get() && flags_.get()->isExceptionOccurred;
}

void WebviewWarmer::PreWarming(Engine& engine) {
  CoroutineRunner* runner = CoroutineRunner::Instance->get();
  if (!runner || !runner->isActiveAndEnabled()) {
    // A warm-up that has already completed is not turned into a failure by a later call without a
    // runner.
    if (!IsOpertaionCompleted())
      fail(engine.log(), *flags(), "(no CoroutineRunner in the scene to wait for it)");
    return;
  }
  runner->startRoutine(warmUp(&engine, flags()));
}

Routine WebviewWarmer::warmUp(Engine* engine, std::shared_ptr<TaskFlags> flags) {
  if (IsOpertaionCompleted()) co_return;
  Log& log = engine->log();
  OsBridge& bridge = OsBridge::of(*engine);
  std::shared_ptr<OsBridge::Activity> activity = bridge.currentActivity();
  if (!activity) {
    fail(log, *flags, "(no current activity)");
  } else {
    // The task holds what it touches: the bridge and the log live as long as the engine,
    // whose shutdown lets the UI thread finish first.
    const bool posted = activity->runOnUiThread([&log, &bridge, activity, flags] {
      log.plain("Create web view");
      const std::string cls = WebViewWarmupPlugin::kClassName;
      std::string error;
      std::shared_ptr<PluginObject> plugin;
      // Each step runs only if the one before succeeded, so error holds the text of the first
      // failure. One of the two flags is set at the end either way, which is what ends the
      // routine's wait.
      bool ok = bridge.setStaticField(cls, "mainActivity", PluginValue(activity), error);
      if (ok) ok = (plugin = bridge.callStaticObject(cls, "getInstance", error)) != nullptr;
      if (ok) ok = plugin->call("WamupTheWebview", nullptr, error);
      if (ok)
        flags->isWebViewWarmedUp = true;
      else
        fail(log, *flags, error);
    });
    // A task that was not posted will never answer, so the failure is recorded here; otherwise the
    // wait below would not end.
    if (!posted) fail(log, *flags, "(the UI thread has stopped)");
  }
  // A named condition: g++ 12 may destroy a capturing temporary of a co_await twice.
  const std::function<bool()> answered = [flags] {
    return flags->isWebViewWarmedUp || flags->isExceptionOccurred;
  };
  co_await waitUntil(answered);
  log.plain(std::string("Warmed Up Success ") + boolText(flags->isWebViewWarmedUp) + " and " +
            boolText(flags->isExceptionOccurred));
  // After a failure this stays false, and IsOpertaionCompleted() is true through the exception
  // flag instead.
  isWarmedUP = flags->isWebViewWarmedUp.load();
}

}  // namespace cl
