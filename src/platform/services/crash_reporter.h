#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"
#include "platform/services/backoff.h"
#include "platform/services/http_client.h"
#include "platform/services/service_worker.h"

namespace cl {

class Engine;
class ServicesEnvironment;

// The crash-reporting client. While reporting is on, a fatal signal or std::terminate writes a
// report (what happened, a backtrace, the version, the last log lines) into <dataDir>/crashes/
// with async-signal-safe calls only, and the process then ends as it would have. Reports found
// at the next start are logged and, once reporting is switched on, uploaded to crash.uploadUrl
// (POST, text/plain, header X-Crash-Report: FILE) and deleted after a 2xx answer. Non-fatal
// errors can be recorded as reports of their own.
class CrashReporter : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  static constexpr std::size_t kMaxReportBytes = std::size_t{1} << 20;
  static constexpr int kLogLines = 50;
  static constexpr std::size_t kLineBytes = 256;

  // `dataDir` empty: nothing is written or found.
  CrashReporter(Engine& engine, std::filesystem::path dataDir);
  ~CrashReporter() override;

  static CrashReporter& install(Engine& engine, const std::filesystem::path& dataDir);
  // The engine's reporter; one without a data folder when none was installed.
  static CrashReporter& of(Engine& engine);

  // Takes the process's fatal signals and std::terminate; one reporter at a time holds them.
  bool installHandlers();
  void uninstallHandlers();

  // The switch the game turns on: uncaught errors are reported as fatal. Until then nothing is
  // written or uploaded.
  void setReportUncaughtExceptionsAsFatal(bool on);
  bool reporting() const { return reporting_; }
  // Writes a report of a non-fatal error (while reporting is on) and uploads it.
  void recordException(std::string_view what);

  const std::filesystem::path& folder() const { return folder_; }
  std::vector<std::filesystem::path> pendingReports() const;

  void onQuit() override;

  // Called by the handlers; public so that they can reach it.
  void writeFatalReport(const char* what, const char* detail);

 private:
  void keepLine(std::string_view level, std::string_view text);
  void scheduleUpload(double delaySeconds);
  void uploadPending();

  Engine& engine_;
  ServicesEnvironment& env_;
  std::filesystem::path folder_;  // empty: none
  // Kept ready for the handlers, which may not allocate.
  std::string folderText_;
  std::string version_;
  char lines_[kLogLines][kLineBytes] = {};
  std::atomic<unsigned> nextLine_{0};
  std::atomic<bool> reporting_{false};
  std::atomic<bool> written_{false};
  bool holdsHandlers_ = false;

  ServiceWorker worker_;
  std::atomic<bool> quitting_{false};
  std::atomic<bool> retryQueued_{false};
  // Worker thread only.
  HttpClient http_;
  Backoff backoff_{5.0, 300.0};
};

}  // namespace cl
