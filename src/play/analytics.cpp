/*
 * Delivers a named event to the engine's log first, and then to the analytics service when one
 * exists and reports itself available; numbered events are flattened into one name and take the
 * same path.
 */
#include "play/analytics.h"

#include "platform/engine/engine.h"
#include "platform/services/analytics_log.h"
#include "platform/services/analytics_service.h"

namespace cl {

void sendAnalyticsEvent(Engine& engine, std::string_view name) {
  AnalyticsLog::of(engine).customEvent(name);
  if (AnalyticsService* service = AnalyticsService::of(engine); service && service->available())
    service->sendEvent(name);
}

std::string eventName(std::string_view name, int number) {
  std::string out(name);
  out += std::to_string(number);
  return out;
}

void sendAnalyticsEvent(Engine& engine, std::string_view name, int number) {
  sendAnalyticsEvent(engine, eventName(name, number));
}

}  // namespace cl
