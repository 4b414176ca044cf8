/*
 * Simulates a platform plugin driven by names: a caller stores the activity through setStatic,
 * fetches the shared object through callStaticObject and runs the warm-up through call. The state
 * sits in one PluginState behind gStateMutex, since the UI thread and the main thread both reach
 * it. Refusals come back as false or null with an error text styled after Java exceptions. A held
 * warm-up waits on gHeld until the simulation stops hanging or releaseHeldCalls runs.
 */
#include "platform/packages/webview/web_view_warmup_plugin.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/engine/class_values.h"
#include "platform/packages/webview/ui_thread.h"

namespace cl {

namespace {
struct PluginState {
  PluginValue mainActivity;
  std::shared_ptr<WebViewWarmupPlugin> instance;
  WebViewWarmupPlugin::Simulation simulation;
  int created = 0;
  bool released = false;
};
// Touched from the UI thread and the main thread.
std::mutex gStateMutex;
// Used with gStateMutex. Code that changes simulation.hang or released has to notify it, or a held
// call may sleep on.
std::condition_variable gHeld;
ClassValue<PluginState> gState;

const std::string& className() {
  static const std::string name = WebViewWarmupPlugin::kClassName;
  return name;
}
}  // namespace

void WebViewWarmupPlugin::setSimulation(Simulation simulation) {
  std::lock_guard lock(gStateMutex);
  gState->simulation = std::move(simulation);
  gHeld.notify_all();
}

void WebViewWarmupPlugin::releaseHeldCalls() {
  std::lock_guard lock(gStateMutex);
  // While this is set, a call under a hanging simulation fails at once instead of blocking.
  // UiThread::stop needs that before it joins the thread.
  gState->released = true;
  gHeld.notify_all();
}

WebViewWarmupPlugin::Simulation WebViewWarmupPlugin::simulation() {
  std::lock_guard lock(gStateMutex);
  return gState->simulation;
}

int WebViewWarmupPlugin::webViewsCreated() {
  std::lock_guard lock(gStateMutex);
  return gState->created;
}

const std::string& WebViewWarmupPlugin::className() const {
  return cl::className();
}

bool WebViewWarmupPlugin::call(std::string_view method, PluginValue* result, std::string& error) {
  if (method == "WamupTheWebview") {
    bool ok = WamupTheWebview(error);
    // Written only on success, and a caller that wants no value may pass null.
    if (ok && result) *result = PluginValue(true);
    return ok;
  }
  error =
      "java.lang.NoSuchMethodError: no method " + std::string(method) + " in " + cl::className();
  return false;
}

bool WebViewWarmupPlugin::WamupTheWebview(std::string& error) {
  // The platform creates web views on its UI thread only.
  if (!UiThread::isCurrent()) {
    error = "java.lang.IllegalStateException: a web view must be created on the UI thread";
    return false;
  }
  Simulation sim;
  {
    std::unique_lock lock(gStateMutex);
    if (!gState->mainActivity.has_value()) {
      error = "java.lang.NullPointerException: mainActivity is null";
      return false;
    }
    // The wait gives up the mutex while it sleeps, so setSimulation and releaseHeldCalls can get
    // in to end it.
    gHeld.wait(lock, [] { return !gState->simulation.hang || gState->released; });
    // Released with hang still on is a failure. If hang was switched off instead, the call carries
    // on under the new simulation.
    if (gState->released && gState->simulation.hang) {
      error = "android.app.ActivityNotFoundException: the activity was destroyed";
      return false;
    }
    // Copied so that the sleep below runs without the lock and does not stall other threads that
    // need the state.
    sim = gState->simulation;
  }
  if (sim.workMilliseconds > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(sim.workMilliseconds));
  // Tested after the sleep, so a simulated failure takes as long as a success but leaves the
  // created count alone.
  if (sim.fail) {
    error = sim.failure;
    return false;
  }
  std::lock_guard lock(gStateMutex);
  ++gState->created;
  return true;
}

const std::string& WebViewWarmupPlugin::Class::name() const {
  return cl::className();
}

bool WebViewWarmupPlugin::Class::setStatic(std::string_view field, PluginValue value,
                                           std::string& error) {
  if (field != "mainActivity") {
    error = "java.lang.NoSuchFieldError: no static field " + std::string(field) + " in " +
            cl::className();
    return false;
  }
  std::lock_guard lock(gStateMutex);
  gState->mainActivity = std::move(value);
  return true;
}

bool WebViewWarmupPlugin::Class::getStatic(std::string_view field, PluginValue& out,
                                           std::string& error) const {
  if (field != "mainActivity") {
    error = "java.lang.NoSuchFieldError: no static field " + std::string(field) + " in " +
            cl::className();
    return false;
  }
  std::lock_guard lock(gStateMutex);
  // Before the first setStatic this hands out an empty value, and the read still counts as a
  // success.
  out = gState->mainActivity;
  return true;
}

std::shared_ptr<PluginObject> WebViewWarmupPlugin::Class::callStaticObject(std::string_view method,
                                                                           std::string& error) {
  if (method != "getInstance") {
    error = "java.lang.NoSuchMethodError: no static method " + std::string(method) + " in " +
            cl::className();
    return nullptr;
  }
  std::lock_guard lock(gStateMutex);
  // Made on first request under the lock, so two threads asking at once get the same object.
  if (!gState->instance) gState->instance = std::make_shared<WebViewWarmupPlugin>();
  return gState->instance;
}

}  // namespace cl
