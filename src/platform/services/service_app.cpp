#include "platform/services/service_app.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/services/http_client.h"
#include "platform/services/services_environment.h"

namespace cl {

const char* dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

ServiceApp::ServiceApp(Engine& engine)
    : engine_(engine), env_(ServicesEnvironment::of(engine)), worker_("service-app") {}

ServiceApp::~ServiceApp() {
  worker_.stop();
}

ServiceApp& ServiceApp::of(Engine& engine) {
  if (auto* app = engine.subsystem<ServiceApp>()) return *app;
  return engine.addSubsystem(std::make_unique<ServiceApp>(engine));
}

ServiceTask<DependencyStatus> ServiceApp::checkAndFixDependenciesAsync() {
  ++checks_;
  auto [task, done] = ServiceTask<DependencyStatus>::create(engine_.mainThread());
  worker_.post([this, done = done] {
    if (!HttpClient::available())
      done.complete(DependencyStatus::UnavailableMissing);
    else if (!env_.dependencyCheckPasses())
      done.complete(DependencyStatus::UnavailableOther);
    else
      done.complete(DependencyStatus::Available);
  });
  return task;
}

}  // namespace cl
