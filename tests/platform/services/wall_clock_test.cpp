/*
 * Checks WallClock both as a clock and as a converter between UTC seconds and ISO text. The clock
 * starts from the system's time, can be set, and then moves on with the engine's own clock, which
 * the fixture's advance drives. The text form is strict: what parses must print back as the same
 * characters, and anything else is refused.
 */
#include "platform/services/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "support/engine_fixture.h"

namespace cl {
namespace {

class WallClockTest : public test::EngineTest {};

TEST_F(WallClockTest, StartsAtTheSystemTimeAndMovesWithTheEnginesClock) {
  const double system =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  WallClock& clock = WallClock::of(engine());
  // Five seconds of tolerance cover the time that passes between the two readings.
  EXPECT_NEAR(clock.utcNow(), system, 5.0);
  // 2026-12-24T15:04:05Z
  clock.setUtcNow(1798124645.0);
  advance(2.0);
  // Set to ...645 and advanced by 2 seconds gives ...647, which moves the text from 15:04:05 to
  // 15:04:07.
  EXPECT_NEAR(clock.utcNow(), 1798124647.0, 1e-6);
  EXPECT_EQ(WallClock::isoText(clock.utcNow()), "2026-12-24T15:04:07Z");
  EXPECT_EQ(&WallClock::of(engine()), &clock);
}

TEST_F(WallClockTest, TextIsIsoUtcAndOnlyThatFormParses) {
  struct Case {
    const char* text;
    double utc;  // NAN: refused
  };
  // Some rows aim at lenient number reading: "+026" would pass as 26 and "1a" as 1 if signs or
  // trailing letters were let through.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0.0},          {"2026-12-24T15:04:05Z", 1798124645.0},
      {"2028-02-29T23:59:59Z", 1835481599.0},  // a leap day
      {"2027-02-29T10:00:00Z", NAN},           // no such day
      {"2026-13-01T00:00:00Z", NAN},          {"2026-12-24T24:00:00Z", NAN},
      {"2026-12-24T15:60:00Z", NAN},          {"2026-12-24 15:04:05Z", NAN},
      {"2026-12-24T15:04:05", NAN},           {"2026-12-24T15:04:05+01:00", NAN},
      {"12/24/2026 3:04:05 PM", NAN},  // a device culture's text
      {"24.12.2026 15:04:05", NAN},           {"2026-1a-24T15:04:05Z", NAN},
      {"+026-12-24T15:04:05Z", NAN},          {"", NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = WallClock::parseIsoText(c.text);
    // NAN is not equal even to itself, so the refused rows have to be found with isnan.
    if (std::isnan(c.utc)) {
      EXPECT_FALSE(parsed);
      continue;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, c.utc);
    EXPECT_EQ(WallClock::isoText(c.utc), c.text);
  }
  // Fractions of a second are dropped, not rounded up.
  EXPECT_EQ(WallClock::isoText(1798124645.999), "2026-12-24T15:04:05Z");
}

}  // namespace
}  // namespace cl
