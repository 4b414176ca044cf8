#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace cl {

// Order matches the alternatives of Value::data.
enum class ValueType { Int, Float, String };

struct Value {
  std::variant<std::int32_t, float, std::string> data;

  ValueType type() const { return static_cast<ValueType>(data.index()); }
  friend bool operator==(const Value&, const Value&) = default;
};

// Typed settings under string keys. Reads and writes are served by an in-memory table on the
// calling (main) thread; changes reach <dataDir>/settings.db through a background writer that
// commits each handed-off batch as one SQLite transaction. Not thread-safe: one thread only.
class SettingsStore {
 public:
  // Also called from the writer thread (failed saves), so it must be thread-safe.
  using Logger = std::function<void(bool isError, std::string_view text)>;

  // Creates dataDir when missing and loads settings.db. A corrupt file is moved aside and an
  // empty store started. A file that cannot be written (a full disk, a read-only file or
  // folder) is read, and the store says so and writes the changes once it can. Returns nullptr
  // (with *error set and logged) when the folder cannot be created, or the file can be neither
  // written nor read.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& dataDir, Logger logger,
                                             std::string* error = nullptr);
  // No file and no writer thread; requestSave/flush do nothing.
  static std::unique_ptr<SettingsStore> inMemory(Logger logger = {});

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A read of a missing key, or of a key holding another type, returns def.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  std::optional<Value> get(std::string_view key) const;
  bool hasKey(std::string_view key) const;
  // Every key and value, sorted by key.
  std::vector<std::pair<std::string, Value>> dump() const;

  // A write replaces whatever the key held, whatever its type.
  void setInt(std::string_view key, int v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);
  void deleteKey(std::string_view key);

  // Call once per frame with the current real time in seconds from a monotonic clock (an
  // absolute reading, not a delta). Hands changes to the writer when any are waiting and at
  // least a second has passed since the last hand-off.
  void tick(double realSeconds);
  // Hands the changes to the writer without waiting for the disk.
  void requestSave();
  // Hands off and waits until every change so far is durable on disk. False when the write
  // failed (the changes stay queued and are retried at the next hand-off), and for a store in
  // memory, which never reaches a disk.
  bool flush();
  // Flushes and stops the writer; later changes stay in memory only. Also done by the destructor.
  bool close();

  // Changes not yet handed to the writer.
  std::size_t unsavedCount() const { return dirty_.size(); }
  bool isPersistent() const { return writer_ != nullptr; }
  // False while the file cannot be written (a full disk, a read-only file or folder): changes
  // are kept and written once it can be. Also false for a store in memory.
  bool writable() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  template <typename T>
  using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
  // nullopt marks a deletion.
  using ChangeMap = KeyMap<std::optional<Value>>;
  // Map nodes the writer is done with, handed back for reuse: in steady play the frame thread
  // then neither allocates nor frees, and never frees into an arena the writer is using.
  using NodePool = std::vector<ChangeMap::node_type>;
  struct Entry {
    Value value;
    // This key's slot in dirty_, valid while pendingEpoch == epoch_: a repeated write to a
    // key costs one hash lookup, not two.
    std::optional<Value>* pending = nullptr;
    std::uint64_t pendingEpoch = 0;
  };
  class Writer;

  explicit SettingsStore(Logger logger);
  Entry& entry(std::string_view key);
  // Reads every row of the settings table into memory; an error text when reading failed.
  std::string load(sqlite3* db);
  void markDirty(std::string_view key, Entry& e);
  std::uint64_t handOff(bool durable);

  Logger logger_;
  KeyMap<Entry> table_;
  ChangeMap dirty_;
  NodePool spareNodes_;
  std::uint64_t epoch_ = 1;  // bumped whenever dirty_ is handed off or cleared
  std::unique_ptr<Writer> writer_;
  double lastTick_ = 0.0;
  double lastHandOff_ = 0.0;
  bool ticked_ = false;
};

}  // namespace cl
