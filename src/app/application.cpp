/*
 * Builds the engine from the parsed options, installs the game on it, enters a first scene and
 * then runs one of three modes. Construction does all the setup, so run() begins with a scene
 * already entered, or with an empty one after a logged message. The options pick both the clock
 * and the mode: a screenshot, a script or the console gets a manual clock and the fixed frame
 * time, and a run with none of them goes through the real loop until the engine is asked to quit.
 * Setup troubles met here are logged and the run goes on, while a failed screenshot or script
 * gives exit code 1.
 */
#include "app/application.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <vector>

#include "app/console.h"
#include "app/core_commands.h"
#include "app/installation.h"
#include "app/platform_commands.h"
#include "app/services_commands.h"
#include "platform/engine/engine.h"
#include "platform/render/image_io.h"
#include "platform/render/renderer.h"
#include "platform/services/services_environment.h"
#include "state/play_mode.h"

namespace cl {

Application::Application(AppOptions options) : options_(std::move(options)) {
  EngineConfig config;
  config.assetRoot = options_.assetDir;
  if (options_.manualClock()) {
    config.clock = std::make_shared<ManualClock>();
    config.waitForSceneParse = true;  // a script's game time is the same on any machine
  }
  engine_ = std::make_unique<Engine>(config);  // resets the class-wide values: a new run
  install();
  console_ = std::make_unique<Console>(*engine_, options_.fixedDt);
  addCoreCommands(*console_);
  addPlatformCommands(*console_);
  addServicesCommands(*console_);
  // Set after the engine (which resets it) and before the first scene reads it.
  if (options_.playMode) PlayMode::DecisionValue = *options_.playMode;
  // Comes last, because the scene loads against the services and subsystems that install() has put
  // on the engine.
  enterFirstScene();
}

// The console was built on *engine_, so it goes first, while the engine still exists. Spelling out
// the resets keeps this order whatever order the members are declared in.
Application::~Application() {
  console_.reset();
  engine_.reset();  // shuts down: the store is flushed on quit
}

void Application::install() {
  // A missing folder does not end the run: the empty path is still handed to installGame() below.
  if (options_.dataDir.empty()) {
    engine_->log().error("Settings: no data folder (set --data-dir, XDG_DATA_HOME or HOME)");
    engine_->log().plain("Settings: going on with an in-memory store; changes will not be saved");
  }
  engine_->log().plain("Assets: " + options_.assetDir.string());
  // The clients read the environment from their start.
  ServicesEnvironment::install(
      *engine_, options_.services.is_null() ? ServicesEnvironment::defaults() : options_.services);
  // These were gathered while the services file was read, before there was an engine log to write
  // them to.
  for (const std::string& warning : options_.servicesWarnings)
    engine_->log().warning("--services: " + warning);
  GameSetup setup;
  setup.headless = options_.headless;
  setup.dataDir = options_.dataDir;
  setup.cacheDir = options_.cacheDir;
  setup.width = options_.width;
  setup.height = options_.height;
  setup.fullscreen = options_.fullscreen;
  setup.windowIcon = options_.assetDir / "textures" / "coachline.png";
  // Tests, scripts and tools record the addresses the game opens.
  setup.openAddresses = !options_.headless && !options_.manualClock();
  installGame(*engine_, setup);
}

// The first line of start.txt that is not blank wins. A missing or blank file falls through to the
// scene files of the folder, and an empty result means that there are none.
std::string Application::startScene(const std::filesystem::path& assetDir) {
  const auto scenes = assetDir / "scenes";
  std::ifstream start(scenes / "start.txt");
  std::string line;
  while (start && std::getline(start, line)) {
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    auto last = line.find_last_not_of(" \t\r");
    // Both positions are inclusive, hence the + 1: two spaces, "Showroom" and a carriage return
    // give first 2 and last 9, so 8 characters are kept.
    return line.substr(first, last - first + 1);
  }
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms end the loop on a missing or unreadable folder instead of throwing out of
  // the constructor.
  for (std::filesystem::directory_iterator it(scenes, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec))
      names.push_back(it->path().stem().string());
  // Directory iteration has no set order; sorting makes the choice the same on each machine.
  std::sort(names.begin(), names.end());
  return names.empty() ? std::string() : names.front();
}

void Application::enterFirstScene() {
  std::string scene = options_.scene.empty() ? startScene(options_.assetDir) : options_.scene;
  const auto scenes = options_.assetDir / "scenes";
  std::error_code ec;
  // Only a scene taken from the start folder is checked and replaced. One named in the options
  // goes to loadSceneNow() as it is, so a mistyped name ends in an empty scene and not in a
  // different one.
  if (options_.scene.empty() && !scene.empty() && scene != kPreSplashScene &&
      !std::filesystem::is_regular_file(scenes / (scene + ".json"), ec)) {
    engine_->log().error("Start scene \"" + scene + "\" named in \"" +
                         (scenes / "start.txt").string() + "\" does not exist; starting in \"" +
                         kPreSplashScene + "\"");
    scene = kPreSplashScene;
  }
  if (scene.empty()) {
    engine_->log().error("No start scene: \"" + (options_.assetDir / "scenes").string() +
                         "\" holds no scene; going on with an empty one");
    return;
  }
  if (!engine_->loadSceneNow(scene)) engine_->log().plain("Going on with an empty scene");
}

// A screenshot wins over the console and a script when several are asked for.
int Application::run(std::istream& in, std::ostream& out, const std::atomic<bool>* interrupted) {
  if (options_.screenshot) return runScreenshot();
  if (options_.console || options_.script) return runCommands(in, out);
  return runRealLoop(interrupted);
}

int Application::runRealLoop(const std::atomic<bool>* interrupted) {
  Renderer& renderer = *engine_->subsystem<Renderer>();
  while (!engine_->quitRequested()) {
    // The flag is polled once a frame and may be null. The frame below still runs after quit(),
    // before the loop condition is tested again.
    if (interrupted && interrupted->load()) engine_->quit();
    engine_->frame();
    renderer.pace();  // the frame cap, unless the display's refresh paces the frames
  }
  return 0;
}

int Application::runScreenshot() {
  Renderer* renderer = engine_->subsystem<Renderer>();
  std::string why;
  // A target that cannot take the picture is refused before any frame runs.
  if (!checkPngTarget(*options_.screenshot, why)) {
    engine_->log().error("--screenshot: " + why);
    return 1;
  }
  // Frames count from 1: with --frames 5, four run here, then the request is placed and the fifth
  // is captured. With 1, none run here.
  engine_->runFrames(options_.frames - 1, options_.fixedDt);
  renderer->requestScreenshot(*options_.screenshot);
  engine_->runFrames(1, options_.fixedDt);
  // A request still pending means that the last frame drew nothing. It is withdrawn with a reason,
  // and the check below covers both an empty list and a failed last entry.
  if (renderer->screenshotPending()) renderer->cancelScreenshots("no frame was drawn");
  const auto& shots = renderer->screenshots();
  if (shots.empty() || !shots.back().ok) {
    why = shots.empty() ? "no frame was drawn" : shots.back().error;
    engine_->log().error("--screenshot: " + options_.screenshot->string() + ": " + why);
    return 1;
  }
  return 0;
}

// With both a script and the console, the script is served first. The exit code tells only whether
// the script could be opened and read, not how its commands went.
int Application::runCommands(std::istream& in, std::ostream& out) {
  if (options_.script) {
    const std::string name = "\"" + options_.script->string() + "\"";
    std::error_code ec;
    // A folder opens as a stream that reads nothing: it would pass for an empty script.
    if (std::filesystem::exists(*options_.script, ec) &&
        !std::filesystem::is_regular_file(*options_.script, ec)) {
      engine_->log().error("--script: " + name + " is not a file");
      return 1;
    }
    std::ifstream file(*options_.script);
    if (!file) {
      engine_->log().error("--script: cannot read " + name);
      return 1;
    }
    console_->serve(file, out);
    // An ordinary end of file does not set bad(), only a read error does. The commands read before
    // the error have already run.
    if (file.bad()) {
      engine_->log().error("--script: reading " + name + " failed");
      return 1;
    }
  }
  // A quit asked for by the script also skips the console, which would otherwise wait for input.
  if (options_.console && !console_->quitRequested()) console_->serve(in, out);
  return 0;
}

}  // namespace cl
