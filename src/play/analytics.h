#pragma once

#include <string>
#include <string_view>

namespace cl {

class Engine;

// Sends one analytics event: to the engine's analytics, then to the analytics service when
// the service facade is present.
void sendAnalyticsEvent(Engine& engine, std::string_view name);
// The name followed by the number in decimal, no separator ("SummerModePlay4").
void sendAnalyticsEvent(Engine& engine, std::string_view name, int number);
std::string eventName(std::string_view name, int number);

}  // namespace cl
