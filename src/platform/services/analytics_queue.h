#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/analytics_log.h"

struct sqlite3;

namespace cl {

class AnalyticsUploader;
class ServicesEnvironment;

// The analytics events of both sinks on their way to the collector: queued in
// <dataDir>/analytics.db (name, time, session, sink) and uploaded from there in batches.
// Sending costs the frame a push under a short lock; a writer thread commits what was sent at
// least once a second, so a killed process loses at most the last second of events. The
// uploader removes events only once the collector has answered 2xx.
class AnalyticsQueue {
 public:
  using Logger = std::function<void(bool isError, std::string_view text)>;
  static constexpr const char* kFileName = "analytics.db";

  // Opens (or creates) the queue; a damaged file is moved aside and a new queue started.
  // None, with `error` set, when the folder or the file cannot be used.
  static std::unique_ptr<AnalyticsQueue> open(const std::filesystem::path& dataDir,
                                              ServicesEnvironment& env, Logger logger,
                                              std::string* error = nullptr);
  ~AnalyticsQueue();
  AnalyticsQueue(const AnalyticsQueue&) = delete;
  AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

  // Any thread; `timeMs` in ms since 1970.
  void enqueue(AnalyticsSink sink, std::string_view name, std::int64_t timeMs);
  // Wakes the writer now instead of within the second.
  void requestSave();
  // Waits until everything enqueued so far is committed; false when the disk refused it.
  bool flush();
  // Flushes and stops the writer and the uploader; later events are dropped.
  void close();

  // This run's session (a random identifier every event carries).
  const std::string& session() const { return session_; }
  // Events waiting in the file (not yet accepted by the collector).
  std::int64_t storedCount();

 private:
  struct Pending {
    AnalyticsSink sink;
    std::string name;
    std::int64_t timeMs;
  };
  AnalyticsQueue(sqlite3* db, std::filesystem::path file, Logger logger);
  void writerLoop();
  bool write(const std::vector<Pending>& events, std::string& error);

  sqlite3* db_;  // the writer thread's connection
  std::filesystem::path file_;
  Logger logger_;
  std::string session_;
  std::unique_ptr<AnalyticsUploader> uploader_;

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<Pending> inbox_;
  std::uint64_t submitted_ = 0;  // events enqueued
  std::uint64_t committed_ = 0;  // of those, in the file
  std::uint64_t failedAt_ = 0;   // submitted_ when a write last failed
  bool saveWanted_ = false;
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace cl
