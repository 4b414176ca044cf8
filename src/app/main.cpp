#include <atomic>
#include <csignal>
#include <iostream>

#include "app/application.h"
#include "app/command_line.h"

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
  // The real loop stops cleanly on a signal; the console keeps the default (its writes are
  // handed off at once).
  if (!cmd.options.manualClock()) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }
  cl::Application app(cmd.options);
  return app.run(std::cin, std::cout, &interrupted);
}
