#pragma once

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/subsystem.h"

namespace cl {

// The analytics service behind the service facade, as the game's event helper sees it. The
// facade installs it with engine.addSubsystem<AnalyticsService>(...); without one events reach
// only the engine's analytics.
class AnalyticsService : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  // The facade's instance exists now (it may come and go during the run).
  virtual bool available() const = 0;
  // Hands one event to the service (the facade's _SendEvents).
  virtual void sendEvent(std::string_view name) = 0;

  static AnalyticsService* of(Engine& engine) { return engine.subsystem<AnalyticsService>(); }
};

}  // namespace cl
