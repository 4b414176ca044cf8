#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/packages/webview/plugin_class.h"

namespace cl {

// The web-view warm-up plugin: creating one web view early makes the first advertisement open
// faster. Reached by its class name; the caller hands it the activity through the static field
// "mainActivity", takes the object from the static method "getInstance" and calls
// "WamupTheWebview" on the UI thread. Creating the web view is simulated: a short piece of work,
// or the failure the simulated environment asks for.
class WebViewWarmupPlugin : public PluginObject {
 public:
  static constexpr const char* kClassName = "com.coachline.webview.WebViewWarmup";

  struct Simulation {
    bool fail = false;
    std::string failure =
        "android.webkit.WebViewFactory$MissingWebViewPackageException: no WebView installed";
    int workMilliseconds = 5;
    // The call never returns (a platform that never answers), until releaseHeldCalls.
    bool hang = false;
  };
  static void setSimulation(Simulation simulation);
  static Simulation simulation();
  static int webViewsCreated();
  // Lets a held call return, failed, so that its thread can stop.
  static void releaseHeldCalls();

  const std::string& className() const override;
  bool call(std::string_view method, PluginValue* result, std::string& error) override;

  // Creates the web view; must run on the UI thread and needs "mainActivity" set.
  bool WamupTheWebview(std::string& error);

  // The class object the registry hands out.
  class Class : public PluginClass {
   public:
    const std::string& name() const override;
    bool setStatic(std::string_view field, PluginValue value, std::string& error) override;
    bool getStatic(std::string_view field, PluginValue& out, std::string& error) const override;
    std::shared_ptr<PluginObject> callStaticObject(std::string_view method,
                                                   std::string& error) override;
  };
};

}  // namespace cl
