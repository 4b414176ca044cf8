#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class AnalyticsQueue;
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

// Every analytics event of the run, in the order sent, per sink: kept in memory for the
// console and tests and, once installed with a data folder, queued there for the collector.
class AnalyticsLog : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  explicit AnalyticsLog(Engine& engine);
  ~AnalyticsLog() override;

  // With <dataDir>/analytics.db as the queue; in memory only when that cannot be opened.
  static AnalyticsLog& install(Engine& engine, const std::filesystem::path& dataDir);
  // The engine's log; created (in memory only) on first use so that game code can always send.
  static AnalyticsLog& of(Engine& engine);

  void send(AnalyticsSink sink, std::string_view name);
  // The engine's custom event by name (game code).
  void customEvent(std::string_view name) { send(AnalyticsSink::Engine, name); }

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  std::vector<std::string> names(AnalyticsSink sink) const;
  // None when the events stay in memory.
  AnalyticsQueue* queue() { return queue_.get(); }

  void onSceneChanging() override;
  void onFocus(bool focused) override;
  void onPause(bool paused) override;
  void onQuit() override;

 private:
  Engine& engine_;
  std::vector<AnalyticsEvent> events_;
  std::unique_ptr<AnalyticsQueue> queue_;
};

}  // namespace cl
