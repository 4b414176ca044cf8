#pragma once

#include "platform/store/settings_service.h"
#include "state/game_manager.h"
#include "state/state_types.h"
#include "support/engine_fixture.h"

namespace cl::test {

// A fresh run with an in-memory store, the state types and the singletons' shutdown guard.
class StateTest : public EngineTest {
 protected:
  StateTest() {
    SettingsService::installInMemory(engine());
    installStateSubsystems(engine());
    registerStateTypes(engine().types());
  }
  SettingsStore& store() { return settings(engine()); }
  std::vector<GameManager*> holders() { return engine().findObjectsOfType<GameManager>(true); }
  std::vector<LogLine> lines() const { return engine_->log().lines(); }
};

}  // namespace cl::test
