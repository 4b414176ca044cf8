#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/app_options.h"

namespace cl {

struct CommandLine {
  bool run = false;  // false: print `message` and exit with `exitCode`
  int exitCode = 0;
  std::string message;  // help text (exit code 0) or what was wrong (non-zero)
  AppOptions options;
};

using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnvironment(const char* name);

// Parses the program's arguments; the environment gives the data folder's default
// ($XDG_DATA_HOME/coachline, else $HOME/.local/share/coachline).
CommandLine parseCommandLine(int argc, const char* const* argv,
                             const Environment& env = processEnvironment);
std::filesystem::path defaultDataDir(const Environment& env);
// $XDG_CACHE_HOME/coachline, else $HOME/.cache/coachline; empty when neither is set.
std::filesystem::path defaultCacheDir(const Environment& env);
// $XDG_CONFIG_HOME/coachline/coachline.ini (else under $HOME/.config); empty without either.
std::filesystem::path defaultConfigFile(const Environment& env);
// The assets of an installed copy, found from its binary; else the source tree's.
std::filesystem::path defaultAssetDir(const std::filesystem::path& executable);
std::filesystem::path runningExecutable();
// "coachline 1.2.0"
std::string versionText();

// Reads and checks the services file (--services, else the assets' services/default.json) into
// the options. False, with a message naming the file (and the line, for text that is not
// JSON), when it is missing or wrong: the program then stops with status 2.
bool loadServicesEnvironment(AppOptions& options, std::string& message);

}  // namespace cl
