#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/subsystem.h"

namespace cl {

class Engine;

// The device's calendar time in UTC, for rules that span days (the daily reward). It starts
// from the system's time and then runs with the engine's clock, so that a manual clock (tests,
// the console) moves it as well; a test or a script may set it. Times are seconds since
// 1970-01-01T00:00:00Z.
class WallClock : public Subsystem {
 public:
  explicit WallClock(Engine& engine);

  // The engine's wall clock, added on first use.
  static WallClock& of(Engine& engine);

  double utcNow() const;
  void setUtcNow(double utcSeconds);

  // "2026-12-24T15:04:05Z": whole seconds, the same text whatever the device's language.
  static std::string isoText(double utcSeconds);
  // Exactly that form; none for anything else (another format, a date that does not exist).
  static std::optional<double> parseIsoText(std::string_view text);

 private:
  Engine& engine_;
  double utcAtBase_ = 0.0;
  double clockAtBase_ = 0.0;
};

}  // namespace cl
