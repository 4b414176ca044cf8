#include "platform/store/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace cl {

namespace fs = std::filesystem;

static_assert(sizeof(int) == sizeof(std::int32_t), "int values are stored as 32 bits");

namespace {

constexpr double kSaveInterval = 1.0;
// The writer looks for hand-offs this often, and stops looking (sleeps until woken) after about
// three seconds without one.
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr int kIdlePollsBeforeSleep = 150;
// Caps on what the writer hands back for reuse; a burst beyond them is simply freed.
constexpr std::size_t kMaxSpareNodes = 4096;
constexpr std::size_t kMaxSpareMaps = 4;
constexpr const char* kFileName = "settings.db";
constexpr std::array<const char*, 2> kSideFiles = {"-wal", "-shm"};

// Column "value" has no declared type, so SQLite keeps exactly what we bind: INTEGER for ints
// and for the bit pattern of floats, TEXT for strings. Nothing is ever formatted as text.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

void logTo(const SettingsStore::Logger& logger, bool isError, std::string_view text) {
  if (logger) logger(isError, text);
}

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

std::string sqliteError(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

bool isCorruptCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Makes a rename or a newly created entry in dir survive a power cut.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

bool anyExists(const fs::path& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (const char* side : kSideFiles) {
    if (fs::exists(fs::symlink_status(base.string() + side, ec))) return true;
  }
  return false;
}

// Moves file and its -wal/-shm to <file>.corrupt-<stamp>, never replacing an earlier one.
bool moveAside(const fs::path& file, fs::path& aside, std::string& why) {
  std::string base = file.string() + ".corrupt-" + timeStamp();
  aside = base;
  for (int n = 2; anyExists(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    why = "cannot rename " + quoted(file) + " to " + quoted(aside) + ": " + ec.message();
    return false;
  }
  for (const char* side : kSideFiles) {
    fs::path from = file.string() + side;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, aside.string() + side, ec);
    if (ec) {
      why = "cannot rename " + quoted(from) + ": " + ec.message();
      return false;
    }
  }
  syncDirectory(file.parent_path());
  return true;
}

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)), rc_(o.rc_) {}
  Statement& operator=(Statement&& o) noexcept {
    std::swap(stmt_, o.stmt_);
    rc_ = o.rc_;
    return *this;
  }

  int prepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  int step() { return sqlite3_step(stmt_); }
  std::string_view text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string_view();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

int exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

enum class OpenStatus { Ok, Corrupt, Failed };

struct OpenResult {
  OpenStatus status = OpenStatus::Failed;
  std::string why;
};

struct Database {
  sqlite3* db = nullptr;
  bool wal = false;
  ~Database() { sqlite3_close_v2(db); }
};

OpenResult fail(OpenStatus status, std::string why) {
  return {status, std::move(why)};
}

OpenResult sqlFailure(sqlite3* db, int rc, const char* what) {
  return fail(isCorruptCode(rc) ? OpenStatus::Corrupt : OpenStatus::Failed,
              std::string(what) + ": " + sqliteError(db, rc));
}

// Our table must be exactly (key primary key, type, value).
bool tableHasOurShape(sqlite3* db) {
  static constexpr std::array<std::string_view, 3> kColumns = {"key", "type", "value"};
  Statement info(db, "PRAGMA table_info(settings)");
  if (info.prepareResult() != SQLITE_OK) return false;
  size_t n = 0;
  while (info.step() == SQLITE_ROW) {
    if (n >= kColumns.size() || info.text(1) != kColumns[n]) return false;
    bool isPk = sqlite3_column_int(info.get(), 5) != 0;
    if (isPk != (n == 0)) return false;
    ++n;
  }
  return n == kColumns.size();
}

int openConnection(const std::string& name, int flags, Database& out) {
  int rc = sqlite3_open_v2(name.c_str(), &out.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(out.db, 1);
  sqlite3_busy_timeout(out.db, 2000);
  // Until the file has passed the checks, closing must not checkpoint a stray WAL into it (or
  // delete that WAL): a file we move aside stays as we found it.
  sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return SQLITE_OK;
}

// The integrity check and our table's shape; `haveTable` tells whether the table is there.
OpenResult checkDatabase(sqlite3* db, bool& haveTable) {
  int rc;
  {
    Statement check(db, "PRAGMA quick_check(1)");  // the first problem is enough
    rc = check.prepareResult();
    if (rc == SQLITE_OK) rc = check.step();
    if (rc != SQLITE_ROW) return sqlFailure(db, rc, "integrity check failed");
    if (check.text(0) != "ok") {
      return fail(OpenStatus::Corrupt, "integrity check failed: " + std::string(check.text(0)));
    }
  }
  {
    Statement exists(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
    rc = exists.prepareResult();
    if (rc == SQLITE_OK) rc = exists.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqlFailure(db, rc, "cannot read schema");
    haveTable = rc == SQLITE_ROW;
  }
  if (haveTable && !tableHasOurShape(db)) {
    return fail(OpenStatus::Corrupt, "table 'settings' has an unexpected shape");
  }
  return {OpenStatus::Ok, {}};
}

// "file:" and the path with everything but plain characters escaped, as SQLite reads URIs.
std::string fileUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Opens the file only to read it, when it cannot be written (a full disk, a read-only file or
// folder). A WAL database needs its index file, which a full disk or a read-only folder may not
// give; without a WAL file the database file alone holds everything, and is read as immutable.
OpenResult openForReading(const fs::path& file, Database& out, bool& haveTable) {
  int rc = openConnection(file.string(), SQLITE_OPEN_READONLY, out);
  OpenResult result =
      rc == SQLITE_OK ? checkDatabase(out.db, haveTable) : sqlFailure(out.db, rc, "cannot open");
  if (result.status == OpenStatus::Ok) return result;
  std::error_code ec;
  const auto walSize = fs::file_size(file.string() + "-wal", ec);
  if (!ec && walSize > 0) return result;  // its changes would be missed
  sqlite3_close_v2(out.db);
  out.db = nullptr;
  rc = openConnection(fileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, out);
  if (rc != SQLITE_OK) return sqlFailure(out.db, rc, "cannot open");
  return checkDatabase(out.db, haveTable);
}

// Opens the file for reading and writing, checks it and sets it up for our writes.
OpenResult openDatabase(const fs::path& file, Database& out) {
  int rc = openConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out);
  if (rc != SQLITE_OK) return sqlFailure(out.db, rc, "cannot open");
  if (sqlite3_db_readonly(out.db, "main") == 1) {
    return fail(OpenStatus::Failed, "file is read-only");
  }
  bool haveTable = false;
  if (OpenResult checked = checkDatabase(out.db, haveTable); checked.status != OpenStatus::Ok)
    return checked;

  // Only now may the file change.
  {
    Statement mode(out.db, "PRAGMA journal_mode=WAL");
    rc = mode.prepareResult();
    if (rc == SQLITE_OK) rc = mode.step();
    if (rc != SQLITE_ROW) return sqlFailure(out.db, rc, "cannot switch to WAL");
    out.wal = mode.text(0) == "wal";
  }
  // Without WAL, NORMAL is not crash-proof in rollback mode; pay for FULL then.
  rc = exec(out.db, out.wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return sqlFailure(out.db, rc, "cannot configure");
  if (!haveTable) {
    rc = exec(out.db, kCreateTable);
    if (rc != SQLITE_OK) return sqlFailure(out.db, rc, "cannot create table");
  }
  sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {OpenStatus::Ok, {}};
}

std::optional<Value> rowValue(const Statement& row) {
  sqlite3_stmt* s = row.get();
  int colType = sqlite3_column_type(s, 2);
  switch (sqlite3_column_int64(s, 1)) {
    case static_cast<int>(ValueType::Int): {
      sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (colType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return Value{static_cast<std::int32_t>(v)};
    }
    case static_cast<int>(ValueType::Float): {
      sqlite3_int64 bits = sqlite3_column_int64(s, 2);
      if (colType != SQLITE_INTEGER || bits < 0 ||
          bits > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
      }
      return Value{std::bit_cast<float>(static_cast<std::uint32_t>(bits))};
    }
    case static_cast<int>(ValueType::String):
      if (colType != SQLITE_TEXT) return std::nullopt;
      return Value{std::string(row.text(2))};
    default:
      return std::nullopt;
  }
}

}  // namespace

// Owns the connection once the store is open. The frame thread only touches it through
// submit() (a push under mutex_) and the wait in waitDurable(); everything SQLite runs here.
class SettingsStore::Writer {
 public:
  // Without a connection (the file could not be opened for writing) the first write opens one,
  // and every later hand-off tries again until that works.
  Writer(fs::path file, Logger logger) : file_(std::move(file)), logger_(std::move(logger)) {}

  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    workCv_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (!retry_.empty()) {
      logTo(logger_, true,
            "settings store: " + std::to_string(retry_.size()) +
                " changes could not be saved: " + lastError_);
    }
    upsert_ = Statement();
    delete_ = Statement();
    sqlite3_close_v2(db_);
  }

  // Takes over an open, checked connection; the error text when its statements do not prepare.
  std::string adopt(Database& database) {
    upsert_ = Statement();
    delete_ = Statement();
    sqlite3_close_v2(db_);
    db_ = std::exchange(database.db, nullptr);
    wal_ = database.wal;
    upsert_ = Statement(db_, kUpsert);
    delete_ = Statement(db_, kDelete);
    for (const Statement* s : {&upsert_, &delete_}) {
      if (s->prepareResult() != SQLITE_OK) {
        std::string why = sqliteError(db_, s->prepareResult());
        upsert_ = Statement();
        delete_ = Statement();
        sqlite3_close_v2(std::exchange(db_, nullptr));
        return why;
      }
    }
    writable_.store(true, std::memory_order_relaxed);
    return {};
  }

  bool writable() const { return writable_.load(std::memory_order_relaxed); }

  void start() {
    thread_ = std::thread([this] { run(); });
  }

  // Queues dirty as one more batch, in O(1): the writer merges batches on its own thread.
  // Waking a sleeping thread costs the caller 5-50 us, so a frame's hand-off leaves it to the
  // writer's next poll unless the writer has gone to sleep for good; a flush always wakes it.
  std::uint64_t submit(ChangeMap& dirty, NodePool& spare, bool durable) {
    std::uint64_t seq;
    bool wake;
    {
      std::unique_lock lock = lockForFrame();
      if (!dirty.empty()) {
        inbox_.push_back(std::move(dirty));
        if (!emptyMaps_.empty()) {
          dirty = std::move(emptyMaps_.back());  // comes with its bucket array
          emptyMaps_.pop_back();
        }
      }
      if (spare.size() < returnedNodes_.size()) spare.swap(returnedNodes_);  // keep the bigger
      seq = ++submitted_;
      if (durable) durableWanted_ = seq;
      wake = durable || asleep_;
    }
    if (wake) workCv_.notify_one();
    dirty.clear();  // if moved-from: make it a valid empty map again
    return seq;
  }

  bool waitDurable(std::uint64_t seq) {
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return synced_ >= seq || failed_ >= seq; });
    return synced_ >= seq;
  }

  bool retryPending() const { return retryPending_.load(std::memory_order_relaxed); }

 private:
  // The writer holds mutex_ only for a swap or a few counters, so on the frame thread a short
  // spin beats being put to sleep and woken tens of microseconds later.
  std::unique_lock<std::mutex> lockForFrame() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    for (int i = 0; i < 200 && !lock.owns_lock(); ++i) {
      cpuRelax();
      lock.try_lock();
    }
    if (!lock.owns_lock()) lock.lock();
    return lock;
  }

  static void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  void run() {
    auto workOrStop = [&] { return stop_ || submitted_ != taken_; };
    int idlePolls = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      // Poll while hand-offs keep coming; after a quiet spell sleep until submit() wakes us.
      if (idlePolls < kIdlePollsBeforeSleep) {
        if (!workCv_.wait_for(lock, kPollInterval, workOrStop)) {
          ++idlePolls;
          continue;
        }
      } else {
        asleep_ = true;
        workCv_.wait(lock, workOrStop);
        asleep_ = false;
      }
      idlePolls = 0;
      if (submitted_ == taken_) return;
      takenBatches_.swap(inbox_);  // inbox_ gets back the emptied vector's capacity
      std::uint64_t seq = taken_ = submitted_;
      bool durable = durableWanted_ > synced_;
      lock.unlock();

      ChangeMap batch = mergeTaken();
      Failure failure;
      bool ok = write(batch, durable, failure);
      report(ok, failure);
      if (!ok) retry_.swap(batch);
      retryPending_.store(!ok, std::memory_order_relaxed);
      recycle(batch);

      lock.lock();
      // Only swaps under the lock; the frame thread may be waiting for it.
      if (returnedNodes_.size() < outNodes_.size()) returnedNodes_.swap(outNodes_);
      if (emptyMaps_.empty()) emptyMaps_.swap(outMaps_);
      if (ok && durable) synced_ = seq;
      if (!ok) failed_ = seq;
      doneCv_.notify_all();
    }
  }

  // Gathers what the frame thread can reuse from a written batch and the emptied ones, up to
  // the caps; the rest is freed here.
  void recycle(ChangeMap& batch) {
    keepNodes(batch);
    takenBatches_.push_back(std::move(batch));
    for (ChangeMap& m : takenBatches_) {
      // One bucket means none was ever allocated: nothing worth keeping.
      if (outMaps_.size() < kMaxSpareMaps && m.bucket_count() > 1) {
        outMaps_.push_back(std::move(m));
      }
    }
    takenBatches_.clear();
  }

  // Empties m into outNodes_, freeing what exceeds the cap.
  void keepNodes(ChangeMap& m) {
    while (!m.empty() && outNodes_.size() < kMaxSpareNodes)
      outNodes_.push_back(m.extract(m.begin()));
    m.clear();
  }

  // Folds the taken batches and the changes of a failed attempt into one, newest value winning.
  // The emptied batches stay in takenBatches_ until recycle().
  ChangeMap mergeTaken() {
    ChangeMap batch;
    if (!takenBatches_.empty()) {
      batch = std::move(takenBatches_.back());
      takenBatches_.pop_back();
      for (size_t i = takenBatches_.size(); i-- > 0;) {
        batch.merge(takenBatches_[i]);
        keepNodes(takenBatches_[i]);  // the nodes merge() left behind were superseded
      }
    }
    batch.merge(retry_);  // merge() keeps batch's own (newer) value for keys in both
    retry_.clear();
    return batch;
  }

  struct Failure {
    std::string step;   // what we were doing, e.g. which key
    std::string cause;  // SQLite's message
  };

  void report(bool ok, const Failure& f) {
    if (ok) {
      if (!lastError_.empty()) logTo(logger_, false, "settings store: saving works again");
      lastError_.clear();
    } else if (f.cause != lastError_) {
      // Repeats of the same failure would flood the log once a second.
      logTo(logger_, true, "settings store: cannot save, will retry: " + f.step + ": " + f.cause);
      lastError_ = f.cause;
    }
  }

  // A connection for writing, opened now if there is none yet.
  bool connect(Failure& failure) {
    if (db_) return true;
    Database database;
    OpenResult result = openDatabase(file_, database);
    std::string why = result.status == OpenStatus::Ok ? adopt(database) : result.why;
    if (why.empty()) return true;
    failure = {"open " + quoted(file_), why};
    return false;
  }

  bool write(const ChangeMap& batch, bool durable, Failure& failure) {
    if (!connect(failure)) return false;
    if (batch.empty()) {
      if (!durable || !unsynced_) return true;
      // Checkpointing syncs the WAL before copying it and the database file after.
      int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        failure = {"checkpoint", sqliteError(db_, rc)};
        return false;
      }
      unsynced_ = false;
      return true;
    }
    // A FULL commit fsyncs the WAL, which also makes every earlier NORMAL commit still in it
    // durable; frames already checkpointed were synced into the database file by the checkpoint.
    bool full = durable && wal_;
    if (full) {
      if (int rc = exec(db_, "PRAGMA synchronous=FULL"); rc != SQLITE_OK) {
        failure = {"synchronous", sqliteError(db_, rc)};
        return false;
      }
    }
    bool ok = writeTransaction(batch, failure);
    if (full) exec(db_, "PRAGMA synchronous=NORMAL");
    if (ok) unsynced_ = wal_ && !durable;
    return ok;
  }

  bool writeTransaction(const ChangeMap& batch, Failure& failure) {
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
      failure = {"begin", sqliteError(db_, rc)};
      return false;
    }
    for (const auto& [key, value] : batch) {
      rc = value ? upsert(key, *value) : erase(key);
      if (rc != SQLITE_DONE) {
        failure = {"key '" + key + "'", sqliteError(db_, rc)};
        rollback();
        return false;
      }
    }
    rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      failure = {"commit", sqliteError(db_, rc)};
      rollback();
      return false;
    }
    return true;
  }

  void rollback() {
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  }

  int upsert(const std::string& key, const Value& value) {
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(value.type()));
    if (const auto* i = std::get_if<std::int32_t>(&value.data)) {
      sqlite3_bind_int64(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value.data)) {
      sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
      const auto& text = std::get<std::string>(value.data);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    int rc = upsert_.step();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  }

  int erase(const std::string& key) {
    sqlite3_stmt* s = delete_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = delete_.step();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  }

  const fs::path file_;
  sqlite3* db_ = nullptr;
  bool wal_ = false;
  std::atomic<bool> writable_{false};
  Logger logger_;
  Statement upsert_;
  Statement delete_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable workCv_;
  std::condition_variable doneCv_;
  std::vector<ChangeMap> inbox_;  // oldest first
  NodePool returnedNodes_;
  std::vector<ChangeMap> emptyMaps_;
  std::uint64_t submitted_ = 0;
  std::uint64_t taken_ = 0;
  std::uint64_t durableWanted_ = 0;
  std::uint64_t synced_ = 0;
  std::uint64_t failed_ = 0;
  bool stop_ = false;
  bool asleep_ = false;

  // Writer thread only.
  std::vector<ChangeMap> takenBatches_;
  // Ready for the frame thread; what a swap brings back is kept for next time.
  NodePool outNodes_;
  std::vector<ChangeMap> outMaps_;
  ChangeMap retry_;
  std::string lastError_;
  bool unsynced_ = false;
  std::atomic<bool> retryPending_{false};
};

SettingsStore::SettingsStore(Logger logger) : logger_(std::move(logger)) {}

SettingsStore::~SettingsStore() {
  close();
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory(Logger logger) {
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(logger)));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& dataDir, Logger logger,
                                                   std::string* error) {
  auto failWith = [&](std::string text) -> std::unique_ptr<SettingsStore> {
    text = "settings store: " + text;
    logTo(logger, true, text);
    if (error) *error = std::move(text);
    return nullptr;
  };

  std::error_code ec;
  bool createdDir = fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir, ec)) {
    return failWith("cannot create folder " + quoted(dataDir) + ": " +
                    (ec ? ec.message() : "a file of that name is in the way"));
  }
  if (createdDir) syncDirectory(dataDir.parent_path().empty() ? "." : dataDir.parent_path());

  fs::path file = dataDir / kFileName;
  bool existed = fs::exists(file, ec);
  auto db = std::make_unique<Database>();
  OpenResult result = openDatabase(file, *db);
  if (result.status == OpenStatus::Corrupt) {
    db.reset();
    fs::path aside;
    std::string why;
    if (!moveAside(file, aside, why)) {
      return failWith(quoted(file) + " is corrupt (" + result.why + ") and " + why);
    }
    logTo(logger, true,
          "settings store: " + quoted(file) + " is corrupt (" + result.why + "); moved it to " +
              quoted(aside) + " and started an empty store");
    existed = false;
    db = std::make_unique<Database>();
    result = openDatabase(file, *db);
  }
  // A file that cannot be written (a full disk, a read-only file or folder) is still read, so
  // that saved progress shows; changes stay in memory and are written once the file takes them.
  bool haveTable = true;
  std::string cannotWrite;
  if (result.status != OpenStatus::Ok) {
    cannotWrite = result.why;
    db = std::make_unique<Database>();
    OpenResult read = openForReading(file, *db, haveTable);
    if (read.status != OpenStatus::Ok && (existed || fs::exists(fs::symlink_status(file, ec)))) {
      return failWith("cannot use " + quoted(file) + ": " + cannotWrite +
                      "; reading it: " + read.why);
    }
    if (read.status != OpenStatus::Ok) haveTable = false;  // no file yet: nothing to read
  } else if (!existed) {
    syncDirectory(dataDir);
  }

  std::unique_ptr<SettingsStore> store(new SettingsStore(logger));
  if (haveTable) {
    if (std::string why = store->load(db->db); !why.empty()) {
      // The quick check passed, so this is an I/O problem rather than a damaged file.
      return failWith("cannot read " + quoted(file) + ": " + why);
    }
  }

  auto writer = std::make_unique<Writer>(file, logger);
  if (cannotWrite.empty()) {
    if (std::string why = writer->adopt(*db); !why.empty()) {
      return failWith("cannot prepare statements for " + quoted(file) + ": " + why);
    }
    logTo(logger, false,
          "settings store: opened " + quoted(file) + " with " +
              std::to_string(store->table_.size()) + " keys");
  } else {
    logTo(logger, true,
          "settings store: " + quoted(file) + " cannot be written (" + cannotWrite + "); read " +
              std::to_string(store->table_.size()) +
              " keys from it, but changes cannot be saved until it can be written: they are kept "
              "and saved then");
  }
  db.reset();
  writer->start();
  store->writer_ = std::move(writer);
  return store;
}

std::string SettingsStore::load(sqlite3* db) {
  size_t skipped = 0;
  std::string firstSkipped;
  Statement rows(db, "SELECT key, type, value FROM settings");
  int rc = rows.prepareResult();
  if (rc == SQLITE_OK) rc = rows.step();
  for (; rc == SQLITE_ROW; rc = rows.step()) {
    if (auto value = rowValue(rows)) {
      table_.insert_or_assign(std::string(rows.text(0)), Entry{std::move(*value)});
    } else if (skipped++ == 0) {
      firstSkipped = rows.text(0);
    }
  }
  if (rc != SQLITE_DONE) return sqliteError(db, rc);
  if (skipped) {
    logTo(logger_, false,
          "settings store: ignored " + std::to_string(skipped) +
              " rows of unknown type or out of range, e.g. '" + firstSkipped + "'");
  }
  return {};
}

bool SettingsStore::writable() const {
  return writer_ && writer_->writable();
}

int SettingsStore::getInt(std::string_view key, int def) const {
  auto it = table_.find(key);
  if (it == table_.end()) return def;
  const auto* v = std::get_if<std::int32_t>(&it->second.value.data);
  return v ? *v : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  auto it = table_.find(key);
  if (it == table_.end()) return def;
  const auto* v = std::get_if<float>(&it->second.value.data);
  return v ? *v : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
  auto it = table_.find(key);
  if (it != table_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second.value.data)) return *v;
  }
  return std::string(def);
}

std::optional<Value> SettingsStore::get(std::string_view key) const {
  auto it = table_.find(key);
  if (it == table_.end()) return std::nullopt;
  return it->second.value;
}

bool SettingsStore::hasKey(std::string_view key) const {
  return table_.find(key) != table_.end();
}

std::vector<std::pair<std::string, Value>> SettingsStore::dump() const {
  std::vector<std::pair<std::string, Value>> out;
  out.reserve(table_.size());
  for (const auto& [key, e] : table_) out.emplace_back(key, e.value);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

SettingsStore::Entry& SettingsStore::entry(std::string_view key) {
  auto it = table_.find(key);
  if (it == table_.end()) it = table_.emplace(std::string(key), Entry{}).first;
  return it->second;
}

void SettingsStore::setInt(std::string_view key, int v) {
  Entry& e = entry(key);
  e.value.data = static_cast<std::int32_t>(v);
  markDirty(key, e);
}

void SettingsStore::setFloat(std::string_view key, float v) {
  Entry& e = entry(key);
  e.value.data = v;
  markDirty(key, e);
}

void SettingsStore::setString(std::string_view key, std::string_view v) {
  Entry& e = entry(key);
  if (auto* text = std::get_if<std::string>(&e.value.data)) {
    text->assign(v);  // keeps the capacity
  } else {
    e.value.data.emplace<std::string>(v);
  }
  markDirty(key, e);
}

void SettingsStore::deleteKey(std::string_view key) {
  auto it = table_.find(key);
  if (it == table_.end()) return;  // not in memory means not on disk either
  table_.erase(it);
  if (!writer_) return;
  auto pending = dirty_.find(key);
  if (pending == dirty_.end()) {
    dirty_.emplace(std::string(key), std::nullopt);
  } else {
    pending->second.reset();
  }
}

void SettingsStore::markDirty(std::string_view key, Entry& e) {
  if (!writer_) return;
  if (e.pendingEpoch != epoch_) {
    auto it = dirty_.find(key);
    if (it == dirty_.end()) {
      if (spareNodes_.empty()) {
        it = dirty_.emplace(std::string(key), std::nullopt).first;
      } else {
        ChangeMap::node_type node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = key;  // reuses the old key's buffer; the value is assigned below
        it = dirty_.insert(std::move(node)).position;
      }
    }
    e.pending = &it->second;  // map nodes never move, so the pointer holds until the hand-off
    e.pendingEpoch = epoch_;
  }
  *e.pending = e.value;
}

void SettingsStore::tick(double realSeconds) {
  lastTick_ = realSeconds;
  if (!ticked_) {
    ticked_ = true;
    lastHandOff_ = realSeconds;
  }
  if (!writer_ || (dirty_.empty() && !writer_->retryPending())) return;
  // A clock that went backwards must not hold saving back.
  if (realSeconds - lastHandOff_ >= kSaveInterval || realSeconds < lastHandOff_) requestSave();
}

void SettingsStore::requestSave() {
  if (!writer_ || (dirty_.empty() && !writer_->retryPending())) return;
  handOff(false);
}

std::uint64_t SettingsStore::handOff(bool durable) {
  lastHandOff_ = lastTick_;
  ++epoch_;
  return writer_->submit(dirty_, spareNodes_, durable);
}

bool SettingsStore::flush() {
  if (!writer_) return false;  // nothing of it ever reaches a disk
  return writer_->waitDurable(handOff(true));
}

bool SettingsStore::close() {
  if (!writer_) return false;
  bool ok = flush();
  writer_.reset();
  dirty_.clear();
  ++epoch_;
  return ok;
}

}  // namespace cl
