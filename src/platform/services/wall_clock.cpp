/*
 * Keeps calendar time as a pair of readings, a UTC time and the engine clock's value at that
 * moment, and adds the engine time passed since. setUtcNow() replaces the pair, first from the
 * constructor with the system's time. The conversions to and from text are static and use neither
 * reading.
 */
#include "platform/services/wall_clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>

#include "platform/engine/engine.h"

namespace cl {

namespace {

using namespace std::chrono;

// `digits` decimal digits at `at`, nothing else.
bool number(std::string_view text, std::size_t at, std::size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  // from_chars alone would accept "-1" and would stop at the x of "1x" without an error.
  for (std::size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  const char* first = text.data() + at;
  return std::from_chars(first, first + digits, out).ec == std::errc();
}

// Pads on the left and never cuts a longer number: 7 at width 2 gives "07", 123 gives "123".
void appendPadded(std::string& out, long long value, int width) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (auto n = end - digits; n < width; ++n) out += '0';
  out.append(digits, end);
}

}  // namespace

WallClock::WallClock(Engine& engine) : engine_(engine) {
  setUtcNow(duration<double>(system_clock::now().time_since_epoch()).count());
}

WallClock& WallClock::of(Engine& engine) {
  if (auto* c = engine.subsystem<WallClock>()) return *c;
  return engine.addSubsystem(std::make_unique<WallClock>(engine));
}

double WallClock::utcNow() const {
  // Set to 1000 when the engine clock reads 5, this gives 1003 at clock 8.
  return utcAtBase_ + (engine_.clock().now() - clockAtBase_);
}

void WallClock::setUtcNow(double utcSeconds) {
  utcAtBase_ = utcSeconds;
  clockAtBase_ = engine_.clock().now();
}

std::string WallClock::isoText(double utcSeconds) {
  // floor, not a bare cast, which rounds towards zero: -0.5 must give 23:59:59 on 1969-12-31, not
  // midnight of the next day.
  const sys_seconds t{seconds(static_cast<long long>(std::floor(utcSeconds)))};
  const sys_days day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss clock{t - day};
  std::string out;
  appendPadded(out, static_cast<int>(date.year()), 4);
  out += '-';
  appendPadded(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  appendPadded(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  appendPadded(out, clock.hours().count(), 2);
  out += ':';
  appendPadded(out, clock.minutes().count(), 2);
  out += ':';
  appendPadded(out, clock.seconds().count(), 2);
  out += 'Z';
  return out;
}

std::optional<double> WallClock::parseIsoText(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SSZ
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The length is tested first, which keeps the fixed indexes here and below in range.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  if (!number(text, 0, 4, y) || !number(text, 5, 2, mo) || !number(text, 8, 2, d) ||
      !number(text, 11, 2, h) || !number(text, 14, 2, mi) || !number(text, 17, 2, s))
    return std::nullopt;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                            day(static_cast<unsigned>(d))};
  // ok() refuses month 13 or 30 February; a leap second written as :60 is refused too.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const sys_seconds t = sys_days(date) + hours(h) + minutes(mi) + seconds(s);
  return static_cast<double>(t.time_since_epoch().count());
}

}  // namespace cl
