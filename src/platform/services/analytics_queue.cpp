/*
 * Stores events in an SQLite file through one writer thread. enqueue fills an inbox under the
 * mutex; the writer empties it about once a second, or sooner when asked, writes the events in a
 * single transaction and kicks the uploader. submitted_ counts accepted events, while committed_
 * and failedAt_ hold the count reached by the last successful or failed round, which is what flush
 * waits on. The connection belongs to the writer thread from its start until close has joined it.
 */
#include "platform/services/analytics_queue.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/services/analytics_uploader.h"
#include "platform/services/random_id.h"

namespace cl {

namespace fs = std::filesystem;

namespace {

constexpr auto kSaveInterval = std::chrono::seconds(1);

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, session TEXT NOT NULL,"
    " sink INTEGER NOT NULL, name TEXT NOT NULL, time_ms INTEGER NOT NULL, batch TEXT);"
    "CREATE INDEX IF NOT EXISTS events_batch ON events(batch);";

std::string sqlError(sqlite3* db, int rc) {
  return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (code " +
         std::to_string(rc) + ")";
}

// Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
bool isCorrupt(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Opens the file and makes sure it holds a usable queue. `corrupt` tells a damaged file from
// one that cannot be opened at all.
sqlite3* openQueue(const fs::path& file, bool& corrupt, std::string& error) {
  corrupt = false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite may hand back a connection even when opening fails, so it is closed here, after its
  // error message has been read.
  auto fail = [&](int code) -> sqlite3* {
    corrupt = isCorrupt(code);
    error = sqlError(db, code);
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  bool healthy =
      rc == SQLITE_ROW &&
      std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  // A check that runs but reports damage counts as corruption; one that could not run, say on a
  // lock timeout, keeps its own code so that the file is not moved aside.
  if (!healthy) return fail(rc == SQLITE_ROW ? SQLITE_CORRUPT : rc);
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return db;
}

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::open(const fs::path& dataDir,
                                                     ServicesEnvironment& env, Logger logger,
                                                     std::string* error) {
  auto failWith = [&](std::string text) -> std::unique_ptr<AnalyticsQueue> {
    text = "Analytics: " + text;
    if (logger) logger(true, text);
    if (error) *error = std::move(text);
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec))
    return failWith("cannot create the folder " + dataDir.string());
  fs::path file = dataDir / kFileName;
  bool corrupt = false;
  std::string why;
  sqlite3* db = openQueue(file, corrupt, why);
  if (!db && corrupt) {
    // Keep the damaged file for a look; the events in it are lost to the collector either way.
    fs::path aside = file;
    aside +=
        ".corrupt-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    fs::rename(file, aside, ec);
    // A leftover write-ahead log belongs to the old file and must not be paired with the new one.
    for (const char* side : {"-wal", "-shm"}) fs::remove(fs::path(file.string() + side), ec);
    if (logger)
      logger(true, "Analytics: " + file.string() + " is damaged (" + why + "); moved it to " +
                       aside.string() + " and started an empty queue");
    db = openQueue(file, corrupt, why);
  }
  if (!db) return failWith("cannot use " + file.string() + ": " + why);
  std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(db, file, std::move(logger)));
  // The uploader has to exist before the writer starts, because the writer kicks it after a
  // successful write. The logger parameter has been moved from by now, hence queue->logger_.
  queue->uploader_ = std::make_unique<AnalyticsUploader>(file, env, queue->logger_);
  queue->writer_ = std::thread([q = queue.get()] { q->writerLoop(); });
  queue->uploader_->kick();  // what an earlier run left
  return queue;
}

AnalyticsQueue::AnalyticsQueue(sqlite3* db, fs::path file, Logger logger)
    : db_(db), file_(std::move(file)), logger_(std::move(logger)), session_(randomId()) {}

AnalyticsQueue::~AnalyticsQueue() {
  close();
}

void AnalyticsQueue::enqueue(AnalyticsSink sink, std::string_view name, std::int64_t timeMs) {
  std::lock_guard lock(mutex_);
  if (stop_) return;
  inbox_.push_back(Pending{sink, std::string(name), timeMs});
  ++submitted_;
}

void AnalyticsQueue::requestSave() {
  {
    std::lock_guard lock(mutex_);
    saveWanted_ = true;
  }
  wake_.notify_one();
}

bool AnalyticsQueue::flush() {
  std::unique_lock lock(mutex_);
  if (!writer_.joinable()) return true;
  // Events enqueued after this point do not prolong the wait.
  std::uint64_t target = submitted_;
  saveWanted_ = true;
  wake_.notify_one();
  done_.wait(lock, [&] { return committed_ >= target || failedAt_ >= target; });
  return committed_ >= target;
}

void AnalyticsQueue::close() {
  if (!writer_.joinable()) return;
  // Flushing first gets events stored before the uploader stops. The writer's last round then
  // takes what arrived in between and tries a failed batch once more.
  flush();
  uploader_->stop();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::int64_t AnalyticsQueue::storedCount() {
  // A connection of its own: the writer's belongs to the writer thread.
  sqlite3* reader = nullptr;
  // -1 means the count could not be read; events still in the inbox are not counted.
  std::int64_t n = -1;
  if (sqlite3_open_v2(file_.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM events", -1, &count, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
      n = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
  }
  sqlite3_close_v2(reader);
  return n;
}

void AnalyticsQueue::writerLoop() {
  std::vector<Pending> batch;
  std::vector<Pending> retry;  // events a failed write kept
  std::string lastError;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait_for(lock, kSaveInterval, [&] { return stop_ || saveWanted_; });
    saveWanted_ = false;
    // Inbox, count and stop flag are read under one lock, so upTo matches the events taken so far
    // and, as enqueue refuses events once stop_ is set, the stopping round misses none. The lock
    // is then released so that enqueue does not wait for the disk.
    batch.swap(inbox_);
    std::uint64_t upTo = submitted_;
    bool stopping = stop_;
    lock.unlock();

    if (!retry.empty()) {
      // Older events go first: a kept [e1, e2] and a new [e3] are written as e1, e2, e3.
      retry.insert(retry.end(), std::make_move_iterator(batch.begin()),
                   std::make_move_iterator(batch.end()));
      batch.swap(retry);
      retry.clear();
    }
    std::string error;
    bool ok = batch.empty() || write(batch, error);
    if (!ok) {
      if (error != lastError) logger_(true, "Analytics: cannot queue events, will retry: " + error);
      lastError = error;
      retry.swap(batch);
    } else if (!batch.empty()) {
      if (!lastError.empty()) logger_(false, "Analytics: queueing works again");
      lastError.clear();
      uploader_->kick();
    }
    batch.clear();

    lock.lock();
    // A success covers earlier failures too, since their events were in this batch: failing at 5
    // and then committing at 8 means events 1 to 8 are stored.
    if (ok)
      committed_ = upTo;
    else
      failedAt_ = upTo;
    done_.notify_all();
    if (stopping) break;
  }
  if (!retry.empty())
    logger_(true, "Analytics: " + std::to_string(retry.size()) +
                      " events could not be queued: " + lastError);
}

// One transaction holds the whole batch, so a failure stores none of it and the writer can retry
// without duplicates.
bool AnalyticsQueue::write(const std::vector<Pending>& events, std::string& error) {
  // IMMEDIATE takes the write lock at once, so contention shows up here, after the busy timeout,
  // and not midway through the inserts.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlError(db_, rc);
    return false;
  }
  sqlite3_stmt* insert = nullptr;
  rc = sqlite3_prepare_v2(db_,
                          "INSERT INTO events(session, sink, name, time_ms) VALUES(?1, ?2, ?3, ?4)",
                          -1, &insert, nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < events.size(); ++i) {
    const Pending& e = events[i];
    sqlite3_bind_text(insert, 1, session_.data(), static_cast<int>(session_.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, static_cast<int>(e.sink));
    sqlite3_bind_text(insert, 3, e.name.data(), static_cast<int>(e.name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert, 4, e.timeMs);
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // The message is read before ROLLBACK, which would replace it.
    error = sqlError(db_, rc);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

}  // namespace cl
