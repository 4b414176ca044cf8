#pragma once

#include <string_view>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;

// The analytics service's client: collection is off until switched on, and while it is off
// logged events are dropped. Collected events join the run's analytics under the service sink.
class AnalyticsClient : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  explicit AnalyticsClient(Engine& engine) : engine_(engine) {}
  static AnalyticsClient& of(Engine& engine);

  void setCollectionEnabled(bool enabled) { collecting_ = enabled; }
  bool collecting() const { return collecting_; }
  void logEvent(std::string_view name);

 private:
  Engine& engine_;
  bool collecting_ = false;
};

}  // namespace cl
