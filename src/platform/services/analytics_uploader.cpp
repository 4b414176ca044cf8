/*
 * Moves rows of the events table to the collector in batches, on one worker. kick() posts run(),
 * which loops: nextBatch() tags rows with a batch id and loads them, the batch goes out as a POST,
 * and removeBatch() deletes its rows after a successful answer. A failure ends the pass through
 * retryLater(), which posts the next run() after a wait. scheduled_ merges kicks into a run that
 * is already waiting; stopping_ ends the loop and also cancels a transfer in progress.
 */
#include "platform/services/analytics_uploader.h"

#include <sqlite3.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/services/analytics_log.h"
#include "platform/services/random_id.h"
#include "platform/services/services_environment.h"

namespace cl {

namespace {

std::string sqlError(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "no database";
}

// A prepared statement for one use.
class Query {
 public:
  // When preparing fails, stmt_ stays null and ok() is false, so callers check ok() before they
  // bind or step. Finalizing a null statement does nothing, so the destructor needs no test.
  Query(sqlite3* db, const char* sql) {
    ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
  }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  bool ok() const { return ok_; }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive the call.
  // Parameters count from 1, while the columns read by integer() and text() count from 0.
  Query& bind(int i, std::string_view text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  int step() { return sqlite3_step(stmt_); }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

}  // namespace

// An id that is still empty after nextBatch() succeeded means that the queue holds nothing to
// send.
struct AnalyticsUploader::Batch {
  std::string id;
  nlohmann::json events = nlohmann::json::array();
};

AnalyticsUploader::AnalyticsUploader(std::filesystem::path file, ServicesEnvironment& env,
                                     Logger logger)
    : file_(std::move(file)), env_(env), logger_(std::move(logger)), worker_("analytics-up") {
  // A changed setting or a returning network can make sending possible, so both wake the uploader.
  // While a retry is waiting, kick() does nothing and the change is picked up when that retry
  // runs.
  envListener_ = env_.addListener([this](const std::string& path) {
    if (path.starts_with("analytics") || path == "network") kick();
  });
}

AnalyticsUploader::~AnalyticsUploader() {
  stop();
}

void AnalyticsUploader::stop() {
  // The destructor calls stop() again after an explicit stop; the exchange lets only the first
  // call through.
  if (stopping_.exchange(true)) return;
  env_.removeListener(envListener_);
  // The worker stops before the connection is closed, because run() uses db_.
  worker_.stop();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void AnalyticsUploader::kick() {
  // The first kick posts a run and later ones find the flag set, so a burst of commits costs one
  // post.
  if (stopping_ || scheduled_.exchange(true)) return;
  worker_.post([this] { run(); });
}

bool AnalyticsUploader::openDatabase() {
  if (db_) return true;
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. NOMUTEX
  // leaves out SQLite's own locking of the connection, so two threads must never use db_ at once.
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    logger_(true, "Analytics: the uploader cannot open " + file_.string() + ": " + sqlError(db_));
    // SQLite usually hands out a handle even when opening fails; it supplies the message above and
    // still has to be closed.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  // The queue's writer has its own connection to this file, so a statement waits up to 2 seconds
  // for a lock before it fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  return true;
}

std::int64_t AnalyticsUploader::queuedCount() {
  Query count(db_, "SELECT COUNT(*) FROM events");
  return count.ok() && count.step() == SQLITE_ROW ? count.integer(0) : 0;
}

void AnalyticsUploader::retryLater(const std::string& why) {
  // The first failure of a streak reads the setting anew. With a first wait of 5 s the waits are
  // 5, 10, 20, 40, 60, 60; failures 1, 10, 20 and so on are logged.
  if (backoff_.failures() == 0) backoff_ = Backoff(env_.analyticsRetrySeconds(), kLongestWait);
  double wait = backoff_.next();
  // One line per failing streak, and again now and then while it lasts.
  if (backoff_.failures() == 1 || backoff_.failures() % 10 == 0)
    logger_(true, "Analytics: upload to " + redactedUrl(env_.collectorUrl()) + " failed (" + why +
                      "); " + std::to_string(queuedCount()) + " events stay queued; next try in " +
                      std::to_string(static_cast<int>(wait)) + " s");
  // Marks the delayed run as scheduled, so that kicks for new events do not cut the wait short.
  scheduled_ = true;
  worker_.postAfter(wait, [this] { run(); });
}

bool AnalyticsUploader::nextBatch(Batch& batch, std::string& error) {
  // A batch given an id earlier and never confirmed goes out again as it was.
  {
    Query started(db_, "SELECT batch FROM events WHERE batch IS NOT NULL ORDER BY id LIMIT 1");
    int rc = started.ok() ? started.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW)
      batch.id = started.text(0);
    else if (rc != SQLITE_DONE)
      return error = sqlError(db_), false;
  }
  if (batch.id.empty()) {
    std::string id = randomId();
    // A single UPDATE is its own transaction, so the id is in the file before anything is sent.
    // The oldest rows go first: 1200 untagged events leave as batches of 500, 500 and 200.
    Query assign(db_,
                 "UPDATE events SET batch = ?1 WHERE id IN "
                 "(SELECT id FROM events WHERE batch IS NULL ORDER BY id LIMIT ?2)");
    if (!assign.ok() || assign.bind(1, id).bind(2, std::int64_t{kBatchSize}).step() != SQLITE_DONE)
      return error = sqlError(db_), false;
    if (sqlite3_changes(db_) == 0) return true;  // nothing queued
    batch.id = id;
  }
  Query rows(db_, "SELECT session, sink, name, time_ms FROM events WHERE batch = ?1 ORDER BY id");
  if (!rows.ok()) return error = sqlError(db_), false;
  rows.bind(1, batch.id);
  int rc;
  while ((rc = rows.step()) == SQLITE_ROW) {
    auto sink = rows.integer(1) == static_cast<int>(AnalyticsSink::Service) ? AnalyticsSink::Service
                                                                            : AnalyticsSink::Engine;
    batch.events.push_back({{"name", rows.text(2)},
                            {"sink", analyticsSinkName(sink)},
                            {"time", rows.integer(3)},
                            {"session", rows.text(0)}});
  }
  if (rc != SQLITE_DONE) return error = sqlError(db_), false;
  return true;
}

// Deletes by batch id, so events that were queued during the upload stay for the next round.
bool AnalyticsUploader::removeBatch(const std::string& id, std::string& error) {
  Query remove(db_, "DELETE FROM events WHERE batch = ?1");
  if (!remove.ok() || remove.bind(1, id).step() != SQLITE_DONE) return error = sqlError(db_), false;
  return true;
}

void AnalyticsUploader::run() {
  // Cleared before the queue is read: a kick for events committed during this run then posts
  // another one.
  scheduled_ = false;
  const std::string url = env_.collectorUrl();
  if (url.empty() || stopping_) return;  // nothing to send to; a new address kicks again
  if (!env_.network()) return retryLater("the network is not reachable");
  if (!openDatabase()) return retryLater("the queue cannot be read");
  while (!stopping_) {
    Batch batch;
    std::string error;
    if (!nextBatch(batch, error)) return retryLater("the queue cannot be read: " + error);
    if (batch.id.empty()) {
      backoff_.reset();
      return;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}, {"X-Batch-Id", batch.id}};
    request.body = nlohmann::json{{"batch", batch.id}, {"events", batch.events}}.dump();
    request.timeoutSeconds = env_.analyticsTimeoutSeconds();
    // Connecting gets at most 3 seconds and never more than the whole request: a timeout of 10
    // gives 3, a timeout of 2 gives 2.
    request.connectTimeoutSeconds = std::min(3.0, request.timeoutSeconds);
    request.maxBodyBytes = 64 * 1024;  // the answer is not read
    request.cancel = &stopping_;
    HttpResponse response = http_.perform(request);
    // After a stop the result is ignored, even a success. The rows keep their batch id and are
    // sent again under it by a later uploader.
    if (stopping_) return;
    if (!response.success())
      return retryLater(response.answered()
                            ? "the collector answered " + std::to_string(response.status)
                            : response.error);
    if (!removeBatch(batch.id, error)) return retryLater("the queue cannot be written: " + error);
    // Tested before the reset below, which sets the count of failures to zero.
    if (backoff_.failures() > 0) logger_(false, "Analytics: uploading works again");
    backoff_.reset();
  }
}

}  // namespace cl
