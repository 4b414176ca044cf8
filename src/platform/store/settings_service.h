#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/subsystem.h"
#include "platform/engine/time.h"
#include "platform/store/settings_store.h"

namespace cl {

class Engine;

// Owns the engine's settings store and decides when it reaches the disk: a hand-off at least
// once a second of real time while dirty (also when the frames run on a manual clock), on focus
// loss, pause and scene change, and a durable flush on quit. Game code reaches the store through
// settings(engine).
class SettingsService : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Store; }
  SettingsService(Engine& engine, std::unique_ptr<SettingsStore> store);
  ~SettingsService() override;

  // Opens <dataDir>/settings.db. When that fails the failure is logged and the service goes on
  // with an in-memory store, saying so; the game never stops for its settings.
  static SettingsService& install(Engine& engine, const std::filesystem::path& dataDir);
  static SettingsService& installInMemory(Engine& engine);
  // The engine's service; an in-memory one (with an error line) when none was installed, so a
  // forgotten install loses saves instead of crashing. Install before the first frame.
  static SettingsService& of(Engine& engine);

  SettingsStore& store() { return *store_; }
  const SettingsStore& store() const { return *store_; }
  // False when the store lives in memory only (no data folder, or it could not be opened).
  bool persistent() const { return store_->isPersistent(); }

  // Durable write of everything so far; false (and an error line) when the disk refused it,
  // and false for a store in memory: nothing of it reached a disk.
  bool flush();
  // The clock of the write-behind timer: real time in every mode, whatever clock the frames
  // run on (tests pass one they move themselves).
  void useClock(std::shared_ptr<const Clock> realTime) { realTime_ = std::move(realTime); }

  void onFrameEnd() override;
  void onSceneChanging() override;
  void onFocus(bool focused) override;
  void onPause(bool paused) override;
  void onQuit() override;

 private:
  Engine& engine_;
  std::unique_ptr<SettingsStore> store_;
  std::shared_ptr<const Clock> realTime_ = std::make_shared<RealClock>();
};

// The settings store of this engine (see SettingsService::of).
SettingsStore& settings(Engine& engine);

}  // namespace cl
