/*
 * Keeps a mutex-guarded list of added plugin classes beside one built-in class that is held apart
 * from it. A lookup tries the list first and the built-in second, so an added class can stand in
 * for the built-in by taking its name.
 */
#include "platform/packages/webview/plugin_registry.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/class_values.h"
#include "platform/packages/webview/web_view_warmup_plugin.h"

namespace cl {

namespace {
// Lookups come from the UI thread as well as the main thread.
std::mutex gRegistryMutex;
ClassValue<std::vector<std::shared_ptr<PluginClass>>> gAdded;

const std::shared_ptr<PluginClass>& builtIn() {
  static const std::shared_ptr<PluginClass> warmup = std::make_shared<WebViewWarmupPlugin::Class>();
  return warmup;
}
}  // namespace

std::shared_ptr<PluginClass> PluginRegistry::find(std::string_view className, std::string* error) {
  {
    std::lock_guard lock(gRegistryMutex);
    // The pointer is copied while the lock is held, so the caller's class outlives a later
    // replacement.
    for (auto& c : gAdded.get())
      if (c->name() == className) return c;
  }
  if (builtIn()->name() == className) return builtIn();
  if (error) *error = "class not found: " + std::string(className);
  return nullptr;
}

void PluginRegistry::add(std::shared_ptr<PluginClass> pluginClass) {
  // A null entry would be dereferenced by the name comparison of a later lookup.
  if (!pluginClass) return;
  std::lock_guard lock(gRegistryMutex);
  auto& list = gAdded.get();
  std::erase_if(list, [&](const auto& c) { return c->name() == pluginClass->name(); });
  list.push_back(std::move(pluginClass));
}

std::vector<std::string> PluginRegistry::names() {
  std::vector<std::string> out;
  {
    std::lock_guard lock(gRegistryMutex);
    for (auto& c : gAdded.get()) out.push_back(c->name());
  }
  // Keeps the built-in's name from appearing twice when an added class carries it too.
  if (std::find(out.begin(), out.end(), builtIn()->name()) == out.end())
    out.push_back(builtIn()->name());
  return out;
}

}  // namespace cl
