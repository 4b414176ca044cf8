/*
 * Ties the settings store to the engine's events. Frame ends drive the timed saves; scene changes,
 * focus loss and pause request a hand-off to the writer thread without waiting for the disk, while
 * quitting waits for a durable write.
 */
#include "platform/store/settings_service.h"

#include <string>
#include <utility>

#include "platform/engine/engine.h"

namespace cl {
namespace {

// The returned function holds a bare pointer, so the log must outlive the store and its writer
// thread.
SettingsStore::Logger logTo(Engine& engine) {
  // The store's writer thread may report too; the log is thread-safe.
  Log* log = &engine.log();
  return [log](bool isError, std::string_view text) {
    if (isError)
      log->error(text);
    else
      log->plain(text);
  };
}

}  // namespace

SettingsService::SettingsService(Engine& engine, std::unique_ptr<SettingsStore> store)
    : engine_(engine), store_(std::move(store)) {
  // install() passes null when opening failed; from here on store_ is set, as store() and
  // persistent() dereference it unchecked.
  if (!store_) store_ = SettingsStore::inMemory(logTo(engine_));
}

SettingsService::~SettingsService() = default;

SettingsService& SettingsService::install(Engine& engine, const std::filesystem::path& dataDir) {
  std::string error;
  auto store = SettingsStore::open(dataDir, logTo(engine), &error);
  if (!store) {
    engine.log().error("Settings: cannot open the store in \"" + dataDir.string() + "\": " + error);
    engine.log().plain("Settings: going on with an in-memory store; changes will not be saved");
  }
  return engine.addSubsystem(std::make_unique<SettingsService>(engine, std::move(store)));
}

SettingsService& SettingsService::installInMemory(Engine& engine) {
  return engine.addSubsystem(
      std::make_unique<SettingsService>(engine, SettingsStore::inMemory(logTo(engine))));
}

SettingsService& SettingsService::of(Engine& engine) {
  if (auto* service = engine.subsystem<SettingsService>()) return *service;
  engine.log().error("Settings: no SettingsService installed; using an in-memory store");
  return installInMemory(engine);
}

bool SettingsService::flush() {
  // A store in memory returns here, so that it logs no write error.
  if (!persistent()) return false;
  if (store_->flush()) return true;
  engine_.log().error("Settings: the store could not be written; changes stay queued");
  return false;
}

void SettingsService::onFrameEnd() {
  // The store decides whether a save is due; its first tick only starts the interval.
  store_->tick(realTime_->now());
}
void SettingsService::onSceneChanging() {
  store_->requestSave();
}
void SettingsService::onFocus(bool focused) {
  if (!focused) store_->requestSave();
}
void SettingsService::onPause(bool paused) {
  if (paused) store_->requestSave();
}
void SettingsService::onQuit() {
  // Blocks until the writer has saved or failed; flush() logs a failure itself, so the result is
  // dropped.
  flush();
}

SettingsStore& settings(Engine& engine) {
  return SettingsService::of(engine).store();
}

}  // namespace cl
