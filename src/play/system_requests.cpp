/*
 * Records device requests on a subsystem that is created at first use. keepScreenOn holds just the
 * latest request, while openedUrls gains an entry for each call, repeats included.
 */
#include "play/system_requests.h"

#include <memory>

#include "platform/engine/engine.h"

namespace cl {

SystemRequests& SystemRequests::of(Engine& engine) {
  if (auto* r = engine.subsystem<SystemRequests>()) return *r;
  return engine.addSubsystem(std::make_unique<SystemRequests>());
}

void requestKeepScreenOn(Engine& engine, bool on) {
  SystemRequests::of(engine).keepScreenOn = on;
}

void requestOpenUrl(Engine& engine, std::string_view url) {
  SystemRequests::of(engine).openedUrls.emplace_back(url);
  engine.log().plain("Open address: " + std::string(url));
}

}  // namespace cl
