#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;

// Which analytics receives an event: the engine's own, or the analytics service behind the
// service facade.
enum class AnalyticsSink { Engine, Service };

const char* analyticsSinkName(AnalyticsSink sink);  // "engine", "service"

struct AnalyticsEvent {
  AnalyticsSink sink;
  std::string name;
  std::uint64_t frame = 0;  // frame during which it was sent
};

// Every analytics event of the run, in the order sent, per sink. Kept in memory for the
// console and tests; the service stand-ins will persist it in the data folder.
class AnalyticsLog : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  explicit AnalyticsLog(Engine& engine) : engine_(engine) {}

  // The engine's log; created on first use so that game code can always send.
  static AnalyticsLog& of(Engine& engine);

  void send(AnalyticsSink sink, std::string_view name);
  // The engine's custom event by name (game code).
  void customEvent(std::string_view name) { send(AnalyticsSink::Engine, name); }

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  std::vector<std::string> names(AnalyticsSink sink) const;

 private:
  Engine& engine_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace cl
