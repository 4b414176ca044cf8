/*
 * Appends named events to one list, stamps each with the current frame count and filters them by
 * sink on request. The engine owns the log, which is looked up first and added only when absent.
 */
#include "platform/services/analytics_log.h"

#include <memory>

#include "platform/engine/engine.h"

namespace cl {

const char* analyticsSinkName(AnalyticsSink sink) {
  return sink == AnalyticsSink::Service ? "service" : "engine";
}

AnalyticsLog& AnalyticsLog::of(Engine& engine) {
  if (auto* log = engine.subsystem<AnalyticsLog>()) return *log;
  return engine.addSubsystem(std::make_unique<AnalyticsLog>(engine));
}

void AnalyticsLog::send(AnalyticsSink sink, std::string_view name) {
  if (name.empty()) {
    engine_.log().error("Analytics: an event without a name was not sent");
    return;
  }
  // The name is copied, so the caller's text may go away afterwards.
  events_.push_back({sink, std::string(name), engine_.frameCount()});
}

std::vector<std::string> AnalyticsLog::names(AnalyticsSink sink) const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.sink == sink) out.push_back(e.name);
  return out;
}

}  // namespace cl
