/*
 * Checks SettingsStore as a map of typed values in memory and as a SQLite file that has to match
 * that map after a reopen. Setters change memory at once; tick, requestSave and flush pass the
 * changes to a writer thread. Most tests therefore end their store and open the folder again to
 * see what reached the disk. Around this core come damaged, foreign, unusable, full and read-only
 * files, and a child process killed in mid-write. LogCapture collects what a store reports, from
 * whichever thread it comes.
 */
#include "platform/store/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/small_disk.h"

namespace cl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Owns a fresh folder for the time of a test and removes it with everything in it. A store in the
// folder should be gone before this object is.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "cl_store_XXXXXX").string();
    // mkdtemp replaces the six X in place with a unique ending, so it needs the string's own
    // writable buffer, and path_ is taken only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The writer thread logs too, hence the mutex.
class LogCapture {
 public:
  // The returned function keeps a pointer to this object, so the LogCapture has to outlive every
  // store it is given to.
  SettingsStore::Logger logger() {
    return [this](bool isError, std::string_view text) {
      std::lock_guard lock(mutex_);
      (isError ? errors_ : plain_).emplace_back(text);
    };
  }
  // Returns a copy made under the lock, so a test can go through it while the writer thread is
  // still logging.
  std::vector<std::string> errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
  }
  std::vector<std::string> plain() const {
    std::lock_guard lock(mutex_);
    return plain_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> errors_;
  std::vector<std::string> plain_;
};

// Appending, unlike "k" + std::to_string(i), dodges a false -Wrestrict of GCC 12 at -O3.
std::string numbered(const char* prefix, std::size_t i) {
  std::string key = prefix;
  key += std::to_string(i);
  return key;
}

// Reads the bytes as they are, for exact comparisons; a file that cannot be opened gives an empty
// string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the caller opens it.
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs SQL on the store's file through a connection of the test's own.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // In a helper, a failed ASSERT leaves the helper only; the calling test is marked as failed but
  // runs on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Some tests keep their store open meanwhile, so this connection waits up to 5 seconds for a
  // lock instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Lists the files that were moved aside, counting one per database: the -wal and -shm files that
// may go with it are left out.
std::vector<fs::path> corruptCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      out.push_back(e.path());
    }
  }
  return out;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Opens the store in the test's folder. A null result is already reported here with its message,
  // and the tests assert on it again to stop before they use it.
  std::unique_ptr<SettingsStore> openStore() {
    std::string error;
    auto store = SettingsStore::open(dir_.path(), log_.logger(), &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  fs::path dbFile() const { return dir_.path() / "settings.db"; }

  // Outlives the stores of the test body, whose writer threads log into it.
  LogCapture log_;
  // As a fixture member it is removed after the test body has ended, when the body's local stores
  // are closed.
  TempDir dir_;
};

TEST(SettingsStoreValues, ReadsOfAbsentOrOtherTypedKeysReturnTheDefault) {
  struct Case {
    const char* name;
    std::optional<Value> stored;
  };
  const Case cases[] = {
      {"absent", std::nullopt},
      {"int", Value{std::int32_t{-7}}},
      {"float", Value{2.5f}},
      {"string", Value{std::string("text")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = SettingsStore::inMemory();
    if (c.stored) {
      const auto& d = c.stored->data;
      // At most one of the three pointers is set, so exactly one setter runs and stores the value
      // under its own type.
      if (auto* i = std::get_if<std::int32_t>(&d)) store->setInt("k", *i);
      if (auto* f = std::get_if<float>(&d)) store->setFloat("k", *f);
      if (auto* s = std::get_if<std::string>(&d)) store->setString("k", *s);
    }
    // True only for the getter that fits the stored type. With the int -7 stored, getInt gives -7,
    // while getFloat gives its default 4.25 and getString gives "def": nothing is converted.
    auto holds = [&](ValueType t) { return c.stored && c.stored->type() == t; };
    EXPECT_EQ(store->getInt("k", 42), holds(ValueType::Int) ? -7 : 42);
    EXPECT_EQ(store->getFloat("k", 4.25f), holds(ValueType::Float) ? 2.5f : 4.25f);
    EXPECT_EQ(store->getString("k", "def"), holds(ValueType::String) ? "text" : "def");
    EXPECT_EQ(store->getInt("k"), holds(ValueType::Int) ? -7 : 0);
    EXPECT_EQ(store->getFloat("k"), holds(ValueType::Float) ? 2.5f : 0.0f);
    EXPECT_EQ(store->getString("k"), holds(ValueType::String) ? "text" : "");
    EXPECT_EQ(store->hasKey("k"), c.stored.has_value());
    EXPECT_EQ(store->get("k"), c.stored);
  }
}

TEST(SettingsStoreValues, WritesReplaceTypeAndDeletesRemove) {
  auto store = SettingsStore::inMemory();
  store->setInt("b", 1);
  store->setString("b", "now text");
  // The key has one value of one type: writing text replaced the int, so getInt falls back to its
  // default.
  EXPECT_EQ(store->getInt("b", -1), -1);
  EXPECT_EQ(store->getString("b"), "now text");
  store->setFloat("b", 0.5f);
  EXPECT_EQ(store->get("b")->type(), ValueType::Float);
  EXPECT_EQ(store->getString("b", "gone"), "gone");
  store->setInt("c", 3);
  store->setString("a", "first");
  store->setInt("b", 2);

  auto dump = store->dump();
  ASSERT_EQ(dump.size(), 3u);
  // The dump is ordered by key and not by time of writing: b and c were written before a.
  EXPECT_EQ(dump[0], (std::pair<std::string, Value>{"a", Value{std::string("first")}}));
  EXPECT_EQ(dump[1], (std::pair<std::string, Value>{"b", Value{std::int32_t{2}}}));
  EXPECT_EQ(dump[2], (std::pair<std::string, Value>{"c", Value{std::int32_t{3}}}));

  store->deleteKey("b");
  // Deleting a key that does not exist is allowed and changes nothing.
  store->deleteKey("never there");
  EXPECT_FALSE(store->hasKey("b"));
  EXPECT_EQ(store->get("b"), std::nullopt);
  EXPECT_EQ(store->getInt("b", 9), 9);
  EXPECT_EQ(store->dump().size(), 2u);
  // Nothing to persist, and nothing piles up; a flush never claims to have reached a disk.
  EXPECT_FALSE(store->isPersistent());
  EXPECT_EQ(store->unsavedCount(), 0u);
  EXPECT_FALSE(store->flush());
}

TEST_F(SettingsStoreTest, ChangesSurviveCloseAndReopen) {
  // The length is given because the key holds a zero byte: 3 + 1 + 3 = 7. Without it the string
  // would end at "nul".
  const std::string nulKey("nul\0key", 7);
  const std::string longText(10000, 'x');
  std::vector<std::pair<std::string, Value>> before;
  {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    store->setInt("int.max", std::numeric_limits<int>::max());
    store->setInt("int.min", std::numeric_limits<int>::min());
    store->setFloat("float", -3.75f);
    store->setString("", "empty key");
    store->setString("quote'\"; DROP TABLE settings;--", "it's \"quoted\"");
    store->setString("umlaut.\xc3\xbc.\xe6\x97\xa5", "\xe6\x97\xa5\xe6\x9c\xac");
    store->setString(nulKey, std::string("a\0b", 3));
    store->setString("long", longText);
    store->setInt("saved then deleted", 1);
    store->setInt("saved then retyped", 1);
    store->setInt("deleted then set again", 1);
    // Puts the first state into the file, so the deletions and type changes below have to alter
    // saved rows rather than cancel out in memory.
    ASSERT_TRUE(store->flush());
    store->deleteKey("saved then deleted");
    store->setString("saved then retyped", "text now");
    store->deleteKey("deleted then set again");
    store->setFloat("deleted then set again", 2.0f);
    // Set and deleted between two saves: the later deletion has to win.
    store->setInt("set then deleted", 5);
    store->deleteKey("set then deleted");
    // Taken before the close, so the key written after it is not among the expected values.
    before = store->dump();
    ASSERT_TRUE(store->close());
    store->setInt("after close", 1);  // memory only from here on
    EXPECT_EQ(store->getInt("after close"), 1);
  }
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  // Compares keys, types and values at once; the lines below single out the cases that are most
  // easily lost.
  EXPECT_EQ(store->dump(), before);
  EXPECT_EQ(store->getString(nulKey), std::string("a\0b", 3));
  EXPECT_EQ(store->getString("long"), longText);
  EXPECT_FALSE(store->hasKey("saved then deleted"));
  EXPECT_FALSE(store->hasKey("after close"));
  EXPECT_EQ(store->get("saved then retyped")->type(), ValueType::String);
  EXPECT_EQ(store->getFloat("deleted then set again"), 2.0f);
  EXPECT_THAT(log_.errors(), ::testing::IsEmpty());
}

// Hand-offs far faster than the writer commits: batches queue up and merge on the writer, and
// whatever the timing the file must end up equal to memory.
TEST_F(SettingsStoreTest, QueuedHandOffsKeepTheNewestValue) {
  std::vector<std::pair<std::string, Value>> before;
  {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    double clock = 0.0;
    for (int i = 0; i < 6000; ++i) {
      // Steps of 7 modulo the prime 101 visit all 101 keys before repeating. As 5 and 101 share no
      // factor, each key also meets all five kinds of change in the course of the loop.
      const std::string key = numbered("key", static_cast<std::size_t>(i * 7 % 101));
      switch (i % 5) {
        case 0:
          store->setInt(key, i);
          break;
        case 1:
          store->setFloat(key, static_cast<float>(i) * 0.5f);
          break;
        case 2:
          store->setString(key, std::string(static_cast<size_t>(i % 40), 'a'));
          break;
        case 3:
          store->deleteKey(key);
          break;
        default:
          store->setInt(key, -i);
          break;
      }
      store->tick(clock += 0.5);  // a hand-off every other change
      // Waits for the writer four times, the last time at i = 5999, right after the final change.
      if (i % 1500 == 1499) {
        ASSERT_TRUE(store->flush());
      }
    }
    before = store->dump();
  }
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->dump(), before);
}

TEST_F(SettingsStoreTest, TickHandsOffOncePerSecondOfRealTime) {
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  struct Step {
    double time;
    const char* set;  // key written before the tick, if any
    // The number of distinct keys changed since the last hand-off, not the number of writes.
    size_t unsavedAfter;
  };
  const Step steps[] = {
      {100.0, nullptr, 0},  // the first tick starts the clock
      {100.5, "a", 1},      // changed, but the second is not up
      {100.999, "b", 2},    // still not
      {101.0, nullptr, 0},  // one second: handed off
      {101.5, "c", 1},      // the interval starts again at the hand-off
      {101.9, "c", 1},      // the same key twice is one change
      {102.0, nullptr, 0},  // handed off
      {110.0, nullptr, 0},  // nothing changed, nothing to hand off
      {110.0, "d", 0},      // long after the last hand-off: goes at once
      {110.5, "e", 1},      // waits again
      {111.0, "f", 0},      // handed off
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "t=" << s.time);
    // The write comes before the tick of the same step, so a tick that is due takes it along: "f"
    // at 111.0 leaves nothing unsaved.
    if (s.set) store->setInt(s.set, static_cast<int>(s.time));
    store->tick(s.time);
    EXPECT_EQ(store->unsavedCount(), s.unsavedAfter);
  }
  // Not due yet, 0.4 s after the hand-off at 111.0, but it tells the store the time. requestSave
  // takes no time of its own, so the next second is counted from 111.4.
  store->tick(111.4);
  store->setInt("g", 1);
  store->requestSave();  // e.g. on focus loss, between two ticks
  EXPECT_EQ(store->unsavedCount(), 0u);
  store->setInt("h", 1);
  store->tick(112.2);  // 1.2 s after the last tick-driven hand-off, but 0.8 s after requestSave
  EXPECT_EQ(store->unsavedCount(), 1u);
  // 112.4 is one full second after 111.4, so "h" goes now.
  store->tick(112.4);
  EXPECT_EQ(store->unsavedCount(), 0u);
  store.reset();

  store = openStore();
  ASSERT_NE(store, nullptr);
  // The keys a to h, with "c" counted once although it was written twice.
  EXPECT_EQ(store->dump().size(), 8u);
  // Written at t = 110.5, which the cast to int cut to 110.
  EXPECT_EQ(store->getInt("e"), 110);
}

// Gives the floats as bit patterns because == cannot tell them apart: -0.0f equals 0.0f, and a NaN
// equals nothing, not even itself.
std::vector<std::uint32_t> floatPatterns() {
  return {
      std::bit_cast<std::uint32_t>(0.1f),
      std::bit_cast<std::uint32_t>(1e-38f),
      std::bit_cast<std::uint32_t>(-0.0f),
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
      std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
      std::bit_cast<std::uint32_t>(3.14159274f),
      0x00000001u,  // smallest denormal
      0x807fffffu,  // largest negative denormal
      0x7fc12345u,  // quiet NaN with a payload
      0xffc00001u,  // negative NaN
  };
}

// Writes every kind of value, reopens the store and checks that each reads back unchanged.
void expectRoundTrip(const fs::path& dir) {
  const auto patterns = floatPatterns();
  {
    // The empty logger means that messages are dropped; the result is judged by the values alone.
    auto store = SettingsStore::open(dir, {});
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < patterns.size(); ++i) {
      store->setFloat(numbered("f", i), std::bit_cast<float>(patterns[i]));
    }
    store->setInt("int", -1234567);
    // Texts that look like numbers have to stay text under either decimal sign, whatever the
    // locale.
    store->setString("decimal.comma", "3,5");
    store->setString("decimal.point", "3.5");
  }
  auto store = SettingsStore::open(dir, {});
  ASSERT_NE(store, nullptr);
  for (size_t i = 0; i < patterns.size(); ++i) {
    // The default 99.0 is none of the patterns, so a lost key shows up as a mismatch.
    float f = store->getFloat(numbered("f", i), 99.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), patterns[i]) << "pattern " << i;
  }
  EXPECT_EQ(store->getInt("int"), -1234567);
  EXPECT_EQ(store->getString("decimal.comma"), "3,5");
  EXPECT_EQ(store->getString("decimal.point"), "3.5");
}

TEST_F(SettingsStoreTest, FloatsReadBackBitExactAfterReopen) {
  expectRoundTrip(dir_.path());
}

TEST_F(SettingsStoreTest, RoundTripIgnoresAGermanLocale) {
  // The locale belongs to the whole process. The guard is made before the change, so it is reset
  // when the test skips, fails or ends normally, and later tests see "C" again.
  struct LocaleGuard {
    ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
  } guard;
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 0.5);
  ASSERT_STREQ(buf, "0,5");  // the locale really is in force
  expectRoundTrip(dir_.path());
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndAnEmptyStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> damage;
    // Set when the damage includes a journal file, which then has to be moved along with the
    // database unaltered.
    bool withWal;
  };
  const Case cases[] = {
      {"not a database",
       [](const fs::path& dir) {
         std::string junk;
         for (int i = 0; i < 400; ++i) junk += "this is not a database file. ";
         writeFile(dir / "settings.db", junk);
         writeFile(dir / "settings.db-wal", "stray journal");
       },
       true},
      {"foreign table shape",
       [](const fs::path& dir) {
         // A sound SQLite file whose settings table has other columns; the store treats it just
         // like a damaged one.
         runSql(dir / "settings.db", "CREATE TABLE settings(name TEXT, data BLOB)");
       },
       false},
      {"damaged pages",
       [](const fs::path& dir) {
         {
           auto store = SettingsStore::open(dir, {});
           // The store closes at the end of this block, so the file is complete when it is read
           // and damaged below.
           ASSERT_NE(store, nullptr);
           for (int i = 0; i < 3000; ++i) {
             store->setString(numbered("key", i), std::string(100, 'v'));
           }
         }
         std::string bytes = readFile(dir / "settings.db");
         // The values alone come to 3000 * 100 = 300000 bytes. The check also keeps the
         // subtraction in the next loop from wrapping below zero.
         ASSERT_GT(bytes.size(), 40000u);
         // Spoils every seventh byte but leaves the first 8192 and the last 4096 alone. With its
         // header intact the file still looks like a database, and the damage shows only in the
         // pages behind it.
         for (size_t i = 8192; i < bytes.size() - 4096; i += 7) bytes[i] = '\x5a';
         writeFile(dir / "settings.db", bytes);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.damage(dir.path());
    const fs::path file = dir.path() / "settings.db";
    // Read before the store sees the file, to prove later that the copy moved aside is the same to
    // the byte.
    const std::string original = readFile(file);
    const std::string originalWal = c.withWal ? readFile(file.string() + "-wal") : "";
    LogCapture log;
    {
      auto store = SettingsStore::open(dir.path(), log.logger());
      ASSERT_NE(store, nullptr);
      EXPECT_TRUE(store->dump().empty());
      store->setInt("fresh", 1);
    }
    auto copies = corruptCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    // Compared as a flag: a binary diff would drown the log.
    EXPECT_TRUE(readFile(copies[0]) == original) << "the corrupt file was altered";
    if (c.withWal) {
      EXPECT_TRUE(readFile(copies[0].string() + "-wal") == originalWal) << "its WAL was altered";
    }
    auto errors = log.errors();
    // One message has to name both the damaged file and the place where it now lies, so that its
    // owner can find it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file.string()));
    EXPECT_THAT(errors[0], HasSubstr(copies[0].string()));

    // The new file is a healthy store.
    LogCapture again;
    auto store = SettingsStore::open(dir.path(), again.logger());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("fresh"), 1);
    EXPECT_TRUE(again.errors().empty());
    // Still the one copy: the second start found the replacement file in order and moved nothing.
    EXPECT_EQ(corruptCopies(dir.path()).size(), 1u);
  }
}

TEST_F(SettingsStoreTest, UnusableFolderFailsWithAnErrorNamingThePath) {
  writeFile(dir_.path() / "plain-file", "x");
  // A folder takes the place of the database file, so the data folder is fine but its settings.db
  // cannot be opened.
  ASSERT_TRUE(fs::create_directories(dir_.path() / "db-is-folder" / "settings.db"));
  const fs::path cases[] = {
      dir_.path() / "plain-file" / "data",  // parent is a regular file
      dir_.path() / "plain-file",           // the folder itself is a regular file
      dir_.path() / "db-is-folder",         // settings.db cannot be opened
  };
  for (const fs::path& dataDir : cases) {
    SCOPED_TRACE(dataDir.string());
    LogCapture log;
    std::string error;
    EXPECT_EQ(SettingsStore::open(dataDir, log.logger(), &error), nullptr);
    EXPECT_THAT(error, HasSubstr(dataDir.string()));
    // The same text goes to the caller and to the log, and to the log just once.
    EXPECT_EQ(log.errors(), std::vector<std::string>{error});
  }
  // A file that is merely unusable is not mistaken for a corrupt one.
  EXPECT_TRUE(fs::is_directory(dir_.path() / "db-is-folder" / "settings.db"));
  EXPECT_TRUE(corruptCopies(dir_.path() / "db-is-folder").empty());
}

TEST_F(SettingsStoreTest, FailedWriteKeepsChangesForTheNextHandOff) {
  {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    store->setInt("a", 1);
    ASSERT_TRUE(store->flush());
    // Renaming the table from outside makes the store's writes fail while the file stays a valid
    // database.
    runSql(dbFile(), "ALTER TABLE settings RENAME TO hidden");
    store->setInt("b", 2);
    store->setInt("c", 3);
    // flush waits for the result, so it can report that b and c did not reach the disk.
    EXPECT_FALSE(store->flush());
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_THAT(log_.errors()[0], HasSubstr("cannot save"));
    EXPECT_FALSE(store->flush());  // the same failure is not logged again
    EXPECT_EQ(log_.errors().size(), 1u);

    runSql(dbFile(), "ALTER TABLE hidden RENAME TO settings");
    store->setInt("c", 30);  // newer than the change waiting for its retry
    // The retry merges the waiting b = 2 and c = 3 with the new c = 30; the newer value must win
    // over the one that failed earlier.
    EXPECT_TRUE(store->flush());
  }
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_EQ(store->getInt("b"), 2);
  EXPECT_EQ(store->getInt("c"), 30);
}

TEST_F(SettingsStoreTest, RowsOfUnknownTypeAreSkipped) {
  {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    store->setInt("good", 7);
  }
  // Four rows, each unreadable in its own way: 1099511627776 is 2^40 and does not fit 32 bits,
  // type 1 holds a text, type 9 is unknown, and type 2 holds a number.
  runSql(dbFile(),
         "INSERT INTO settings VALUES('too big', 0, 1099511627776), ('float as text', 1, '1.5'),"
         " ('from the future', 9, 1), ('string as int', 2, 5)");
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->dump(),
            (std::vector<std::pair<std::string, Value>>{{"good", Value{std::int32_t{7}}}}));
  // Skipped rows are worth a plain line but are no error, and the good row beside them is still
  // read.
  EXPECT_THAT(log_.errors(), ::testing::IsEmpty());
  EXPECT_THAT(log_.plain(), testing::Contains(HasSubstr("ignored 4 rows")));
}

// A disk that is full before the game starts, and one that is read-only: the saved progress is
// read, the store says that changes cannot be saved, nothing claims to be saved, and once the
// disk takes writes again the changes made meanwhile reach it.
TEST_F(SettingsStoreTest, AFullOrReadOnlyDiskStillReadsProgressAndSavesOnceItCan) {
  // Runs on the small disk and returns an empty text when all went well. As it returns a value,
  // gtest's ASSERT macros cannot be used in it.
  auto scenario = [](test::SmallDisk& disk) -> std::string {
    LogCapture log;
    {
      auto store = SettingsStore::open(disk.dir(), log.logger());
      CL_CHECK_OR_REPORT(store);
      store->setInt("Game_Coins", 390);
      CL_CHECK_OR_REPORT(store->flush());
    }
    // What the disk is known to hold: 390 at first, 490 after the full-disk round, 590 after the
    // read-only one.
    int saved = 390;
    for (bool readOnly : {false, true}) {
      // fill() is followed by a comma and true so that both branches give a bool to check;
      // makeRoom() below is handled the same way.
      CL_CHECK_OR_REPORT(readOnly ? disk.remount(true) : (disk.fill(), true));
      std::string error;
      auto store = SettingsStore::open(disk.dir(), log.logger(), &error);
      CL_CHECK_OR_REPORT(store);
      CL_CHECK_OR_REPORT(store->getInt("Game_Coins") == saved);
      CL_CHECK_OR_REPORT(!store->writable());
      store->setInt("Game_Coins", saved + 100);
      // The flush must admit its failure; the new value lives in memory until the disk takes
      // writes again.
      CL_CHECK_OR_REPORT(!store->flush());
      CL_CHECK_OR_REPORT(readOnly ? disk.remount(false) : (disk.makeRoom(), true));
      // The first tick only starts the store's clock; the one 2 seconds later is past the interval
      // and hands the changes off.
      store->tick(100.0);
      store->tick(102.0);  // the retry comes with the next hand-off
      CL_CHECK_OR_REPORT(store->flush());
      CL_CHECK_OR_REPORT(store->writable());
      // Closed before the folder is opened again, so the check reads the disk and not this store's
      // memory.
      store.reset();
      auto reopened = SettingsStore::open(disk.dir(), log.logger());
      saved += 100;
      CL_CHECK_OR_REPORT(reopened && reopened->getInt("Game_Coins") == saved);
      CL_CHECK_OR_REPORT(reopened->writable());
    }
    bool told = false;
    for (const auto& e : log.errors())
      told = told || e.find("changes cannot be saved") != std::string::npos;
    CL_CHECK_OR_REPORT(told);
    return {};
  };
  EXPECT_TRUE(test::SmallDisk::run(dir_.path(), scenario));
  // Asked after the run, because it is the run that finds out whether such a disk can be made
  // here.
  if (test::SmallDisk::skipped())
    GTEST_SKIP() << "no mount namespace here: run as root or allow user namespaces";
}

// The child writes k0, k1, ... ticking on the real clock and never flushes; it is killed
// mid-stream. Whatever was written more than a save interval (plus slack) before the kill must
// be on disk, as one unbroken prefix.
TEST_F(SettingsStoreTest, KillLosesAtMostTheLastSecond) {
  using Clock = std::chrono::steady_clock;
  constexpr double kRunSeconds = 2.5;
  constexpr double kMayLoseSeconds = 1.5;  // one save interval plus generous slack

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Taken before the fork, so parent and child measure from the same moment.
  const Clock::time_point start = Clock::now();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    // Opened after the fork: threads do not carry over into a child, and an SQLite connection must
    // not be used across a fork.
    auto store = SettingsStore::open(dir_.path(), {});
    // _exit ends the child without running destructors. A normal return would let the child's copy
    // of the fixture delete the folder that the parent still needs.
    if (!store) _exit(3);
    for (std::uint32_t i = 0;; ++i) {
      store->setInt(numbered("k", i), static_cast<int>(i));
      store->tick(std::chrono::duration<double>(Clock::now() - start).count());
      std::uint32_t written = i + 1;
      // Reported after the set and the tick, so a count the parent has read stands for keys the
      // store already holds. Writes this small go into a pipe whole and are not mixed up.
      if (write(fds[1], &written, sizeof written) != sizeof written) _exit(4);
      usleep(1000);
    }
  }
  ::close(fds[1]);

  // (seconds since fork, count the child had reported by then)
  std::vector<std::pair<double, std::uint32_t>> reports;
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  std::uint32_t last = 0;
  for (double t = elapsed(); t < kRunSeconds; t = elapsed()) {
    pollfd p{fds[0], POLLIN, 0};
    // The cast drops fractions of a millisecond; adding 1 keeps the wait from becoming 0 and the
    // loop from spinning near the end.
    poll(&p, 1, static_cast<int>((kRunSeconds - t) * 1000) + 1);
    std::uint32_t buf[1024];
    ssize_t n = (p.revents & POLLIN) ? read(fds[0], buf, sizeof buf) : 0;
    if (n <= 0) continue;
    // One read may bring many counts. They only grow, so the last one is enough.
    last = buf[n / sizeof(std::uint32_t) - 1];
    reports.emplace_back(elapsed(), last);
  }
  const double killedAt = elapsed();
  kill(pid, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, which also frees its locks on the database before the
  // parent opens it.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ::close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "child ended on its own, status " << status;

  std::uint32_t mustHave = 0;
  for (const auto& [t, count] : reports) {
    // The reports are in order of time, so the last match is the highest count. Killed at 2.5 s,
    // the store must hold what was reported by 1.0 s.
    if (t <= killedAt - kMayLoseSeconds) mustHave = count;
  }
  // With a count of 0 the comparison at the end would pass whatever the file held.
  ASSERT_GT(mustHave, 0u) << "the child wrote nothing in time; last count " << last;

  auto store = openStore();
  ASSERT_NE(store, nullptr);
  // A kill in mid-write must leave a file that opens normally, not one that is moved aside as
  // corrupt.
  EXPECT_THAT(log_.errors(), ::testing::IsEmpty());
  EXPECT_TRUE(corruptCopies(dir_.path()).empty());
  std::uint32_t prefix = 0;
  // Counts k0, k1 and so on up to the first key that is missing.
  while (store->hasKey(numbered("k", prefix))) {
    EXPECT_EQ(store->getInt(numbered("k", prefix)), static_cast<int>(prefix));
    ++prefix;
  }
  // If a key beyond the first gap had been saved, the dump would hold more entries than the
  // prefix.
  EXPECT_EQ(store->dump().size(), prefix) << "saved keys have a gap";
  EXPECT_GE(prefix, mustHave);
  // The child may have stored one key whose count it had not reported when it was killed.
  EXPECT_LE(prefix, last + 1);
}

}  // namespace
}  // namespace cl
