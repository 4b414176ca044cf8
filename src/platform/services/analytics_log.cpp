/*
 * Records events in memory and, once a queue is installed, also hands them to it with a wall-clock
 * timestamp. Losing focus, pausing and changing scene ask the queue to save soon without waiting;
 * quitting closes it, which does wait for its writer.
 */
#include "platform/services/analytics_log.h"

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/services/analytics_queue.h"
#include "platform/services/services_environment.h"

namespace cl {

const char* analyticsSinkName(AnalyticsSink sink) {
  return sink == AnalyticsSink::Service ? "service" : "engine";
}

AnalyticsLog::AnalyticsLog(Engine& engine) : engine_(engine) {}

// Defined here because destroying the unique_ptr needs the complete AnalyticsQueue type, which the
// header merely declares.
AnalyticsLog::~AnalyticsLog() = default;

AnalyticsLog& AnalyticsLog::install(Engine& engine, const std::filesystem::path& dataDir) {
  AnalyticsLog& log = of(engine);
  // A second install keeps the first queue, whatever folder it names. Events sent before the first
  // install stay in memory and are not queued.
  if (log.queue_) return log;
  // The queue also calls this callback from its writer thread, so the engine's log has to outlive
  // the queue.
  Log* lines = &engine.log();
  log.queue_ = AnalyticsQueue::open(dataDir, ServicesEnvironment::of(engine),
                                    [lines](bool isError, std::string_view text) {
                                      if (isError)
                                        lines->error(text);
                                      else
                                        lines->plain(text);
                                    });
  if (!log.queue_) engine.log().plain("Analytics: events stay in memory for this run");
  return log;
}

AnalyticsLog& AnalyticsLog::of(Engine& engine) {
  return engine.subsystemOrAdd<AnalyticsLog>(engine);
}

void AnalyticsLog::send(AnalyticsSink sink, std::string_view name) {
  if (name.empty()) {
    engine_.log().error("Analytics: an event without a name was not sent");
    return;
  }
  events_.push_back({sink, std::string(name), engine_.frameCount()});
  if (queue_) {
    using namespace std::chrono;
    queue_->enqueue(sink, name,
                    duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  }
}

std::vector<std::string> AnalyticsLog::names(AnalyticsSink sink) const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.sink == sink) out.push_back(e.name);
  return out;
}

void AnalyticsLog::onSceneChanging() {
  if (queue_) queue_->requestSave();
}
void AnalyticsLog::onFocus(bool focused) {
  if (queue_ && !focused) queue_->requestSave();
}
void AnalyticsLog::onPause(bool paused) {
  if (queue_ && paused) queue_->requestSave();
}
void AnalyticsLog::onQuit() {
  if (queue_) queue_->close();
}

}  // namespace cl
