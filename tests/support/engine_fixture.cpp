#include "support/engine_fixture.h"

namespace cl::test {

EngineTest::EngineTest() : clock_(std::make_shared<ManualClock>()) {
  newEngine();
}

void EngineTest::newEngine(const std::filesystem::path& assetRoot) {
  engine_.reset();  // the old run ends before the new one resets the class-wide values
  EngineConfig config;
  config.assetRoot = assetRoot;
  config.clock = clock_;
  config.echoLog = false;
  engine_ = std::make_unique<Engine>(config);
}

EngineTest::~EngineTest() = default;

}  // namespace cl::test
