#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace cl {

// What the command line asked for.
struct AppOptions {
  bool headless = false;
  std::filesystem::path dataDir;   // empty: no usable folder, the store lives in memory
  std::filesystem::path cacheDir;  // what the game makes once and keeps (music); empty: none
  std::filesystem::path assetDir;
  std::optional<std::filesystem::path> servicesFile;
  // The checked environment of servicesFile (else of the assets' services/default.json), as
  // loadServicesEnvironment read it; null: the built-in defaults.
  nlohmann::json services;
  std::vector<std::string> servicesWarnings;
  std::string scene;  // empty: the start scene
  std::optional<int> playMode;
  bool console = false;
  std::optional<std::filesystem::path> script;
  double fixedDt = 1.0 / 60.0;
  std::optional<std::filesystem::path> screenshot;
  int frames = 0;
  std::optional<int> width;
  std::optional<int> height;
  bool fullscreen = false;

  // The console, a script and a screenshot run on a manual clock that only commands move.
  bool manualClock() const { return console || script.has_value() || screenshot.has_value(); }
};

}  // namespace cl
