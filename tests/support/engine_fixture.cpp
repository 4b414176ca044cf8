/*
 * Builds each test's engine on a manual clock that the fixture also holds, so both share it.
 */
#include "support/engine_fixture.h"

namespace cl::test {

EngineTest::EngineTest() : clock_(std::make_shared<ManualClock>()) {
  EngineConfig config;
  config.assetRoot = COACHLINE_ASSET_DIR;
  config.clock = clock_;
  config.echoLog = false;
  engine_ = std::make_unique<Engine>(config);
}

EngineTest::~EngineTest() = default;

}  // namespace cl::test
