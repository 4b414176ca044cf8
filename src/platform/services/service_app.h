#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/subsystem.h"
#include "platform/services/service_task.h"
#include "platform/services/service_worker.h"

namespace cl {

class Engine;
class ServicesEnvironment;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
inline constexpr std::array<std::string_view, 8> enumNames(DependencyStatus) {
  return {"Available",           "UnavailableDisabled",   "UnavailableInvalid",
          "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
          "UnavailableUpdating", "UnavailableOther"};
}

// The service app the analytics, remote configuration and crash-reporting clients share. Its
// dependency check runs on a worker: the HTTP stack must speak http and https, and the services
// environment may say the check fails (dependencyCheck "fail"), as on a phone without the
// platform's services.
class ServiceApp : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  explicit ServiceApp(Engine& engine);
  ~ServiceApp() override;

  static ServiceApp& of(Engine& engine);

  ServiceTask<DependencyStatus> checkAndFixDependenciesAsync();
  int checksRun() const { return checks_; }

  void onQuit() override { worker_.stop(); }

 private:
  Engine& engine_;
  ServicesEnvironment& env_;
  ServiceWorker worker_;
  int checks_ = 0;
};

}  // namespace cl
