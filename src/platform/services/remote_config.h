#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/subsystem.h"
#include "platform/services/http_client.h"
#include "platform/services/service_task.h"
#include "platform/services/service_worker.h"

namespace cl {

class Engine;
class ServicesEnvironment;
using Json = nlohmann::json;

enum class LastFetchStatus { Success, Failure, Pending };
inline constexpr std::array<std::string_view, 3> enumNames(LastFetchStatus) {
  return {"Success", "Failure", "Pending"};
}

enum class RemoteConfigError {
  None,
  Unknown,
  ConfigUpdateStreamError,     // the server could not be reached while listening
  ConfigUpdateMessageInvalid,  // the server's new document cannot be read
  ConfigUpdateNotFetched,
  ConfigUpdateUnavailable,
};
inline constexpr std::array<std::string_view, 6> enumNames(RemoteConfigError) {
  return {"None",
          "Unknown",
          "ConfigUpdateStreamError",
          "ConfigUpdateMessageInvalid",
          "ConfigUpdateNotFetched",
          "ConfigUpdateUnavailable"};
}

// What a key's value must read as; a document that breaks it is a failed fetch.
enum class RemoteValueKind { Boolean, Number };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // Pending: none finished this run
  std::int64_t fetchTimeMs = 0;  // of the last successful fetch, ms since 1970; 0: never
};

// A fetch time as "2024-05-01T12:30:00Z" (UTC, no locale).
std::string formatFetchTime(std::int64_t ms);

struct ConfigUpdateEventArgs {
  RemoteConfigError error = RemoteConfigError::None;
  std::vector<std::string> updatedKeys;
};

// One value of the active configuration, read the way mobile clients read them: a key the
// configuration does not hold reads false, 0 and "".
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(Json value) : value_(std::move(value)) {}

  bool booleanValue() const;
  double doubleValue() const;
  std::string stringValue() const;
  bool isRemote() const { return !value_.is_null(); }

 private:
  Json value_;
};

// The remote configuration client. A document of key/value pairs is fetched from the address
// in the services environment (remoteConfig.url: http, https or file), checked, and becomes the
// fetched configuration; activating makes it the one values are read from. The last fetched
// document is kept in the data folder, so that a start without network can still activate it.
// While anyone listens for updates the address is polled with conditional requests (a file by
// its modification time) and the keys whose values changed are announced.
//
// Fetches, activations and polls run on the client's worker; tasks continue, and update
// listeners are called, on the frame thread.
class RemoteConfig : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  using UpdateListener = std::function<void(const ConfigUpdateEventArgs&)>;
  static constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 20;
  static constexpr const char* kCacheFile = "remote_config.json";

  // `dataDir` empty: nothing is kept between runs.
  RemoteConfig(Engine& engine, std::filesystem::path dataDir);
  ~RemoteConfig() override;

  static RemoteConfig& install(Engine& engine, const std::filesystem::path& dataDir);
  // The default instance; one without a data folder when none was installed.
  static RemoteConfig& of(Engine& engine);

  // Fetches unless the last successful fetch is younger than `cacheExpirationSeconds`.
  ServiceTask<> fetchAsync(double cacheExpirationSeconds);
  // Makes the fetched configuration the active one; true when that changed anything.
  ServiceTask<bool> activateAsync();
  ConfigInfo info() const;
  ConfigValue getValue(std::string_view key) const;
  Json activeDocument() const;

  // Kinds the caller will read keys as; a fetched document must fit them.
  void expectKinds(std::map<std::string, RemoteValueKind> kinds);

  int addConfigUpdateListener(UpdateListener listener);
  void removeConfigUpdateListener(int id);

  void onQuit() override;

 private:
  struct Checked {
    Json document;
    std::string error;
  };
  Checked check(const std::string& text) const;
  // A request for the document: the fetch timeout, the size limit, cut short on quit.
  HttpRequest documentRequest(const std::string& url) const;
  void fetch(ServiceTask<>::Completer done, double cacheExpirationSeconds);
  void poll(std::uint64_t generation);
  void schedulePoll(std::uint64_t generation);
  void restartPolling();
  void notify(ConfigUpdateEventArgs args);
  void loadCache();
  void saveCache();
  void logError(const std::string& text);

  Engine& engine_;
  ServicesEnvironment& env_;         // read on the worker too: never looked up from there
  std::filesystem::path cacheFile_;  // empty: none
  ServiceWorker worker_;
  HttpClient http_;  // worker thread only
  std::atomic<bool> quitting_{false};
  int envListener_ = 0;

  mutable std::mutex mutex_;
  std::map<std::string, RemoteValueKind> kinds_;
  Json active_ = Json::object();
  // The last fetched document and how to ask the server whether it changed.
  Json fetched_;
  std::string fetchedUrl_, etag_, lastModified_;
  ConfigInfo info_;
  // What polls compare against: the newest document seen by a fetch or a poll.
  Json baseline_;
  std::string baselineUrl_, pollEtag_, pollLastModified_;
  std::filesystem::file_time_type fileTime_{};
  bool streamFailing_ = false;
  std::string lastInvalid_;
  std::uint64_t pollGeneration_ = 0;

  // Frame thread only.
  std::vector<std::pair<int, UpdateListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace cl
