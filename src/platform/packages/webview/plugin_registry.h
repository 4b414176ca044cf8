#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/packages/webview/plugin_class.h"

namespace cl {

// The plugin classes of the platform, looked up by their full class name as the OS bridge
// does. The web-view warm-up plugin is always there; others (test doubles, further plugins)
// are added for the run and forgotten when a new run starts.
class PluginRegistry {
 public:
  // None, and "class not found: NAME" in `error`, when no class has that name.
  static std::shared_ptr<PluginClass> find(std::string_view className,
                                           std::string* error = nullptr);
  // Adds or replaces a class of that name.
  static void add(std::shared_ptr<PluginClass> pluginClass);
  static std::vector<std::string> names();
};

}  // namespace cl
