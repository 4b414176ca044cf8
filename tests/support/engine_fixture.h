#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"

namespace cl::test {

// A fresh engine on a manual clock, quiet log, with the repository's assets.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  Engine& engine() { return *engine_; }
  void step(int frames = 1) { engine_->runFrames(frames, dt); }
  void advance(double seconds) { engine_->advance(seconds, dt); }
  bool logged(std::string_view text) const { return engine_->log().contains(text); }
  // A fresh program run: a new engine on the same clock, with the assets of `assetRoot`.
  void newEngine(const std::filesystem::path& assetRoot = COACHLINE_ASSET_DIR);

  double dt = 1.0 / 60.0;
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace cl::test
