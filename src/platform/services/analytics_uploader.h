#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/backoff.h"
#include "platform/services/http_client.h"
#include "platform/services/service_worker.h"

struct sqlite3;

namespace cl {

class ServicesEnvironment;

// Sends the queued analytics events to the collector (analytics.collectorUrl) in batches, on
// its own worker and database connection so that a slow collector never holds up the queue's
// writer. A batch is given an id in the file before it is sent, so a batch that was sent but
// not yet removed (a crash, a lost answer) goes out again with the same id and the collector
// can drop the repeat. Events are removed only after a 2xx answer; failures are retried with a
// growing wait.
//
// The collector receives POST <collectorUrl> with the header X-Batch-Id and the body
//   {"batch": ID, "events": [{"name", "sink": "engine"|"service", "time": MS, "session"}...]}
class AnalyticsUploader {
 public:
  using Logger = std::function<void(bool isError, std::string_view text)>;
  static constexpr int kBatchSize = 500;
  static constexpr double kLongestWait = 60.0;

  AnalyticsUploader(std::filesystem::path file, ServicesEnvironment& env, Logger logger);
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  // New events are in the file: send them soon, unless a retry is already waiting.
  void kick();
  // Stops at once, cutting a transfer short; what was not confirmed stays queued.
  void stop();

 private:
  struct Batch;
  void run();
  void retryLater(const std::string& why);
  bool openDatabase();
  bool nextBatch(Batch& batch, std::string& error);
  bool removeBatch(const std::string& id, std::string& error);
  std::int64_t queuedCount();

  std::filesystem::path file_;
  ServicesEnvironment& env_;
  Logger logger_;
  int envListener_ = 0;
  ServiceWorker worker_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> scheduled_{false};
  // Worker thread only.
  sqlite3* db_ = nullptr;
  HttpClient http_;
  Backoff backoff_{1.0, kLongestWait};
};

}  // namespace cl
