/*
 * Turns the command line, the configuration file and the environment into AppOptions, and works
 * out default folders from the XDG variables and the place of the running binary.
 * parseCommandLine() sets run only when everything was accepted; otherwise it fills in a message
 * for the caller and neither prints nor exits itself. Variables are looked up through the
 * Environment function passed in, so a caller can supply values other than the process's own.
 * loadServicesEnvironment() is a separate step for after parsing, since it needs the final asset
 * folder and services file.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "app/console.h"
#include "platform/services/services_environment.h"

#ifndef COACHLINE_ASSET_DIR
// A relative path, so without a build setting the assets are looked for under the working
// directory.
#define COACHLINE_ASSET_DIR "assets"
#endif
#ifndef COACHLINE_INSTALLED_ASSETS
// Taken from the folder of the binary: /usr/bin/coachline leads to
// /usr/bin/../share/coachline/assets, which defaultAssetDir() normalizes to
// /usr/share/coachline/assets.
#define COACHLINE_INSTALLED_ASSETS "../share/coachline/assets"
#endif
#ifndef COACHLINE_VERSION
#define COACHLINE_VERSION "0.0.0"
#endif

namespace cl {

// Keeps an unset variable (nullopt) apart from one set to an empty string. The value is copied, as
// a later change to the environment may invalidate the pointer from getenv.
std::optional<std::string> processEnvironment(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

namespace {

// $VARIABLE/coachline, else $HOME/FALLBACK/coachline; relative values are invalid by the XDG
// rules and ignored.
std::filesystem::path xdgFolder(const Environment& env, const char* variable,
                                const std::filesystem::path& fallback) {
  // For the data folder, XDG_DATA_HOME=/data gives /data/coachline. With "data", which is
  // relative, and HOME=/home/me the result is /home/me/.local/share/coachline.
  if (auto xdg = env(variable); xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / "coachline";
  if (auto home = env("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / fallback / "coachline";
  // An empty path means no usable folder; for the data folder, that leads to the in-memory store.
  return {};
}

}  // namespace

std::filesystem::path defaultDataDir(const Environment& env) {
  return xdgFolder(env, "XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path defaultCacheDir(const Environment& env) {
  return xdgFolder(env, "XDG_CACHE_HOME", ".cache");
}

std::filesystem::path defaultConfigFile(const Environment& env) {
  std::filesystem::path dir = xdgFolder(env, "XDG_CONFIG_HOME", ".config");
  // An empty folder stays empty, because joining it would give a bare "coachline.ini" in the
  // working directory.
  return dir.empty() ? dir : dir / "coachline.ini";
}

std::filesystem::path defaultAssetDir(const std::filesystem::path& executable) {
  // An installed copy keeps its assets at the same place relative to its binary, wherever the
  // prefix is; a copy run from its build folder uses the source tree's.
  if (!executable.empty()) {
    std::error_code ec;
    const auto installed = executable.parent_path() / COACHLINE_INSTALLED_ASSETS;
    // start.txt serves as the mark of a real asset folder. An error while looking counts as not
    // found and leads to the build's own path.
    if (std::filesystem::is_regular_file(installed / "scenes" / "start.txt", ec))
      return installed.lexically_normal();
  }
  return COACHLINE_ASSET_DIR;
}

// Follows the link that Linux keeps to the running binary. On failure the path is empty, which
// makes defaultAssetDir() skip the installed place.
std::filesystem::path runningExecutable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

std::string versionText() {
  return std::string("coachline ") + COACHLINE_VERSION;
}

CommandLine parseCommandLine(int argc, const char* const* argv, const Environment& env) {
  CommandLine out;
  AppOptions& o = out.options;
  CLI::App app{"Coachline: a bus-driving game", "coachline"};
  // These locals hold values that are converted or copied into optional fields once parsing has
  // succeeded. The asset folder starts at its default, so it needs no test for being given.
  std::string dataDir, assetDir = defaultAssetDir(runningExecutable()).string(), services, script,
                       screenshot, fixedDt;
  int playMode = 0, width = 0, height = 0;

  app.add_flag("--headless", o.headless, "Open no window and no audio device");
  app.add_option("--data-dir", dataDir, "Folder of the saved settings")->type_name("DIR");
  app.add_option("--services", services, "Simulated service environment (JSON)")->type_name("FILE");
  app.add_option("--scene", o.scene, "Scene to start in, instead of the start scene")
      ->type_name("NAME");
  auto* mode = app.add_option("--play-mode", playMode, "Play mode: 0 Summer, 1 Winter, 2 free")
                   ->check(CLI::Range(0, 2))
                   ->type_name("0|1|2");
  app.add_flag("--console", o.console, "Read console commands from stdin");
  app.add_option("--script", script, "Read console commands from a file")->type_name("FILE");
  // Read as text and converted without the locale.
  app.add_option("--fixed-dt", fixedDt, "Seconds per frame of the console's clock (1/60)")
      ->type_name("SECONDS");
  auto* shot = app.add_option("--screenshot", screenshot, "Write frame N to FILE and exit")
                   ->type_name("FILE");
  auto* frames = app.add_option("--frames", o.frames, "Frame to capture with --screenshot")
                     ->check(CLI::Range(1, Console::kMaxFramesPerCommand))
                     ->type_name("N");
  auto* w =
      app.add_option("--width", width, "Window width")->check(CLI::PositiveNumber)->type_name("W");
  auto* h = app.add_option("--height", height, "Window height")
                ->check(CLI::PositiveNumber)
                ->type_name("H");
  app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
  app.add_option("--asset-dir", assetDir, "Folder of the game's assets")->type_name("DIR");
  app.set_version_flag("--version", versionText(), "Print the version and exit");
  // Options may also stand in the configuration file, as "width = 1600" or "fullscreen = true";
  // the command line wins over it.
  const std::filesystem::path config = defaultConfigFile(env);
  app.set_config("--config", config.string(), "Read options from this file (INI)")
      ->type_name("FILE");
  // Each needs the other, so a screenshot run has a frame number of at least 1, which
  // runScreenshot() relies on when it runs frames - 1 frames first.
  shot->needs(frames);
  frames->needs(shot);

  try {
    app.parse(argc, argv);
    // An empty text keeps the default of 1/60. "0.02" passes, while "0" and "1.5" are refused;
    // throwing inside the try sends them through the same usage-error path as the library's own
    // checks.
    if (!fixedDt.empty() &&
        (!parseNumber(fixedDt, o.fixedDt) || o.fixedDt <= 0.0 || o.fixedDt > 1.0))
      throw CLI::ValidationError("--fixed-dt",
                                 "expected seconds above 0 and at most 1, got \"" + fixedDt + "\"");
  } catch (const CLI::CallForVersion& e) {
    // CallForVersion is itself a ParseError, so its handler has to stand before the general one.
    // Its what() is the version text.
    out.message = e.what();
    return out;
  } catch (const CLI::ParseError& e) {
    // A call for help also arrives as a ParseError, but with exit code 0; it gets the help text
    // and not an error.
    if (e.get_exit_code() == 0) {
      out.message = app.help();
    } else {
      out.exitCode = 2;  // the usual exit code of a usage error
      out.message = std::string(e.what()) + "\nRun with --help for more information.";
    }
    return out;
  }
  o.dataDir = dataDir.empty() ? defaultDataDir(env) : std::filesystem::path(dataDir);
  o.cacheDir = defaultCacheDir(env);
  o.assetDir = assetDir;
  if (!services.empty()) o.servicesFile = services;
  if (!script.empty()) o.script = script;
  if (!screenshot.empty()) o.screenshot = screenshot;
  // Tests whether the option was given, not its value: 0 is a valid play mode and also what the
  // local starts with.
  if (*mode) o.playMode = playMode;
  if (*w) o.width = width;
  if (*h) o.height = height;
  out.run = true;
  return out;
}

}  // namespace cl

namespace cl {

// A file named with --services replaces the default one entirely. On failure the options stay
// untouched and message holds the reason; on success the warnings are kept for the application to
// log once it has an engine.
bool loadServicesEnvironment(AppOptions& options, std::string& message) {
  std::filesystem::path file =
      options.servicesFile ? *options.servicesFile : options.assetDir / "services" / "default.json";
  ServicesParse parsed = readServicesEnvironment(file);
  if (!parsed.ok()) {
    message = "--services: " + parsed.error;
    return false;
  }
  options.services = std::move(parsed.environment);
  options.servicesWarnings = std::move(parsed.warnings);
  return true;
}

}  // namespace cl
