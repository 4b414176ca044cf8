/*
 * Answers the dependency check on a worker thread and hands the caller a task whose continuations
 * run from the engine's main-thread queue.
 */
#include "platform/services/service_app.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/services/http_client.h"
#include "platform/services/services_environment.h"

namespace cl {

ServiceApp::ServiceApp(Engine& engine)
    : engine_(engine), env_(ServicesEnvironment::of(engine)), worker_("service-app") {}

ServiceApp::~ServiceApp() {
  worker_.stop();
}

ServiceApp& ServiceApp::of(Engine& engine) {
  return engine.subsystemOrAdd<ServiceApp>(engine);
}

ServiceTask<DependencyStatus> ServiceApp::checkAndFixDependenciesAsync() {
  ++checks_;
  auto [task, done] = ServiceTask<DependencyStatus>::create(engine_.mainThread());
  // On a stopped worker the job is dropped, and the last completer with it, so the task ends
  // faulted instead of staying pending.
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
