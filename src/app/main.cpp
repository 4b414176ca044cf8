#include <atomic>
#include <csignal>
#include <iostream>

#include "app/application.h"
#include "app/command_line.h"
#include "platform/services/crash_reporter.h"

namespace {
std::atomic<bool> interrupted{false};
extern "C" void onSignal(int) {
  interrupted = true;
}
}  // namespace

int main(int argc, char** argv) {
  // Numbers are read and written without the locale, so none is set up here.
  cl::CommandLine cmd = cl::parseCommandLine(argc, argv);
  if (!cmd.run) {
    (cmd.exitCode == 0 ? std::cout : std::cerr) << cmd.message << '\n';
    return cmd.exitCode;
  }
  if (std::string why; !cl::loadServicesEnvironment(cmd.options, why)) {
    std::cerr << why << '\n';
    return 2;
  }
  // The real loop stops cleanly on a signal; the console keeps the default (its writes are
  // handed off at once).
  if (!cmd.options.manualClock()) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }
  cl::Application app(cmd.options);
  // Crash reports are written from this process's signal handlers; tests that build an
  // Application in their own process do without.
  cl::CrashReporter::of(app.engine()).installHandlers();
  return app.run(std::cin, std::cout, &interrupted);
}
