#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

enum class LogLevel { Plain, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// The log: every line is kept in memory (tests, the console) and written to stderr.
// Lines may come from worker threads (the store's writer, service stand-ins).
class Log {
 public:
  // Sees every line as it is written, under the log's lock: it must be quick and must not log.
  // The crash reporter keeps the last lines this way, where a crashing process can still reach
  // them.
  using Tap = std::function<void(LogLevel level, std::string_view text)>;

  void plain(std::string_view text) { write(LogLevel::Plain, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  std::vector<LogLine> lines() const;
  bool contains(std::string_view text) const;
  void clear();
  void setEcho(bool echo) { echo_ = echo; }
  // Replaces the tap; an empty one removes it.
  void setTap(Tap tap);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  bool echo_ = true;
  Tap tap_;
};

}  // namespace cl
