#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/app_options.h"

namespace cl {

class Console;
class Engine;

// The program: builds the engine with its subsystems and types, enters the first scene and
// runs the real loop, the console, or the screenshot mode.
class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();

  // Returns the process exit code. `interrupted` (a signal) ends the real loop like a quit.
  int run(std::istream& in, std::ostream& out, const std::atomic<bool>* interrupted = nullptr);

  Engine& engine() { return *engine_; }
  Console& console() { return *console_; }
  const AppOptions& options() const { return options_; }
  // Where a run starts when start.txt names a scene that is not there.
  static constexpr const char* kPreSplashScene = "PreSplash";
  // The scene named by assets/scenes/start.txt, else the first scene file by name.
  static std::string startScene(const std::filesystem::path& assetDir);

 private:
  void install();
  void enterFirstScene();
  int runRealLoop(const std::atomic<bool>* interrupted);
  int runScreenshot();
  int runCommands(std::istream& in, std::ostream& out);

  AppOptions options_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Console> console_;
};

}  // namespace cl
