#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;
using Json = nlohmann::json;

// What a services file gave: every known name, the file's values over the defaults, or what was
// wrong with it ("FILE:LINE: ..." for text that is not JSON, "FILE: NAME: ..." for a value).
struct ServicesParse {
  Json environment;
  std::string error;
  std::vector<std::string> warnings;  // names nobody reads (a typo, or a newer file)
  bool ok() const { return error.empty(); }
};

// Checks the text of a services file. `file` names it in messages; relative addresses in it
// ("remote.json") are read against `baseDir` as file:// addresses. A function of its input only.
ServicesParse parseServicesEnvironment(std::string_view text, const std::string& file,
                                       const std::filesystem::path& baseDir = {});
// Reads and checks a services file; a missing or unreadable file is an error naming it.
ServicesParse readServicesEnvironment(const std::filesystem::path& file);

// The environment the service clients run in: network reachability, the dependency check's
// result, device values, the application version, and the addresses of the configuration
// server, the analytics collector and the crash upload. It comes from --services FILE and the
// console changes it while the game runs, so clients read it at the moment they act (also from
// their worker threads).
//
// Its names are an interface, like the console's: new names may be added, none renamed. A name
// is declared once in the table in services_environment.cpp, with its kind and default.
class ServicesEnvironment : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  struct Device {
    std::string model;
    int apiLevel = 0;
    int memoryMB = 0;
    int dpi = 0;  // dots per inch of the screen
  };
  using Listener = std::function<void(const std::string& path)>;

  explicit ServicesEnvironment(Json environment = defaults());

  static ServicesEnvironment& install(Engine& engine, Json environment);
  // The engine's environment; the defaults when none was installed.
  static ServicesEnvironment& of(Engine& engine);
  // Every name with its default value.
  static const Json& defaults();

  Json document() const;
  // The value at a dotted path ("remoteConfig.url"); none when there is no such name.
  std::optional<Json> get(std::string_view path) const;
  // Checks and sets one value (or a group: "remoteConfig" with an object); listeners hear of it.
  bool set(std::string_view path, const Json& value, std::string& error);

  bool network() const;
  bool dependencyCheckPasses() const;
  std::string appVersion() const;
  Device device() const;
  std::string remoteConfigUrl() const;
  double remoteConfigPollSeconds() const;
  double remoteConfigFetchTimeoutSeconds() const;
  std::string collectorUrl() const;
  double analyticsTimeoutSeconds() const;
  // The first wait after a failed upload; each further failure doubles it, up to a minute.
  double analyticsRetrySeconds() const;
  std::string crashUploadUrl() const;

  // Called on the thread that set the value, after it changed.
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  Json at(std::string_view path) const;

  mutable std::mutex mutex_;
  Json doc_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace cl
