/*
 * Creates the client on first use and passes events to the run's AnalyticsLog, dropping them while
 * collection is off.
 */
#include "platform/services/analytics_client.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/services/analytics_log.h"

namespace cl {

AnalyticsClient& AnalyticsClient::of(Engine& engine) {
  return engine.subsystemOrAdd<AnalyticsClient>(engine);
}

void AnalyticsClient::logEvent(std::string_view name) {
  if (collecting_) AnalyticsLog::of(engine_).send(AnalyticsSink::Service, name);
}

}  // namespace cl
