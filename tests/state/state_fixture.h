#pragma once

#include "app/installation.h"
#include "platform/store/settings_service.h"
#include "state/game_manager.h"
#include "support/engine_fixture.h"

namespace cl::test {

// A fresh run installed as the application installs one, headless with an in-memory store.
class StateTest : public EngineTest {
 protected:
  StateTest() { installGame(engine(), GameSetup{}); }
  SettingsStore& store() { return settings(engine()); }
  std::vector<GameManager*> holders() { return engine().findObjectsOfType<GameManager>(true); }
  std::vector<LogLine> lines() const { return engine_->log().lines(); }
};

}  // namespace cl::test
