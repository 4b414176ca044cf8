// What the services' tests must run in a process of its own:
//   services_child crash|throw|quiet-crash DATA   crash with reporting on (off for quiet-crash)
//   services_child events DATA URL                 send analytics events until killed, printing
//                                                  how many were sent
#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/analytics_log.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/services_environment.h"

namespace {

// Prepares a report and then ends the process in the way that mode asks for. The return values are
// for failures: 3 when the handlers could not be installed, 4 when the raised signal did not end
// the process.
int crash(cl::Engine& engine, const std::string& mode, const char* data) {
  std::string error;
  // The crash test looks for this version in the report.
  cl::ServicesEnvironment::of(engine).set("appVersion", "9.9", error);
  cl::CrashReporter& reporter = cl::CrashReporter::install(engine, data);
  if (!reporter.installHandlers()) return 3;
  // In quiet-crash the handlers are installed all the same, so the missing report is due to this
  // switch alone.
  if (mode != "quiet-crash") reporter.setReportUncaughtExceptionsAsFatal(true);
  // Ten lines more than a report keeps, so the test can see where it cuts.
  for (int i = 0; i < 60; ++i) engine.log().plain("line " + std::to_string(i));
  // Neither this function nor main catches it, so it ends in std::terminate.
  if (mode == "throw") throw std::runtime_error("the wheels came off");
  std::raise(SIGSEGV);
  return 4;
}

// Sends E0, E1, E2 and so on, about one per millisecond, and returns only if the setup fails.
// After every tenth event it prints the total so far: 10, 20, 30.
int events(cl::Engine& engine, const char* data, const char* url) {
  std::string error;
  if (!cl::ServicesEnvironment::of(engine).set("analytics.collectorUrl", url, error)) return 3;
  cl::AnalyticsLog& log = cl::AnalyticsLog::install(engine, data);
  if (!log.queue()) return 4;
  for (long n = 0;; ++n) {
    log.send(cl::AnalyticsSink::Engine, "E" + std::to_string(n));
    if (n % 10 == 9) {
      std::printf("%ld\n", n + 1);
      // Output to a pipe is buffered, and a kill would lose any count still in the buffer.
      std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  cl::EngineConfig config;
  config.echoLog = false;
  config.clock = std::make_shared<cl::ManualClock>();
  cl::Engine engine(config);
  std::string mode = argv[1];
  if (mode == "events" && argc == 4) return events(engine, argv[2], argv[3]);
  if (mode == "crash" || mode == "throw" || mode == "quiet-crash")
    return crash(engine, mode, argv[2]);
  return 2;
}
