/*
 * Stores log lines and passes them on under one mutex, so that lines from several threads keep a
 * single order in memory, in the tap and on stderr.
 */
#include "platform/engine/log.h"

#include <cstdio>

namespace cl {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Plain:
      return "plain";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "plain";
}

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  // The mutex is not recursive, so a tap that logs would block on itself.
  if (tap_) tap_(level, text);
  if (echo_) {
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
}

std::vector<LogLine> Log::lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, which the caller can walk while other threads go on
  // logging.
  return lines_;
}

bool Log::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::setTap(Tap tap) {
  std::lock_guard lock(mutex_);
  // Taps run under this same lock, so once this returns the old tap is no longer running on
  // another thread.
  tap_ = std::move(tap);
}

void Log::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace cl
