/*
 * Plays the game for the scenario tests by sending console commands and reading the running
 * engine. The driver works as a feedback loop: look at the bus, hold or release keys, then step
 * game time by a fixed slice, so the next look sees the result. A whole level is a list of legs
 * from the level table, each handed to that loop until the bus is frozen. `app_` has to point at a
 * live Application before any driver call.
 */
#include "road_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/application.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "support/served_switches.h"

namespace cl::test {

std::unique_ptr<Application> menuRun(const std::filesystem::path& dataDir) {
  AppOptions o;
  o.headless = true;
  o.console = true;
  o.assetDir = COACHLINE_ASSET_DIR;
  o.scene = "MainMenu";
  o.dataDir = dataDir;
  auto app = std::make_unique<Application>(o);
  switchOffCrossPromotionInterstitial(app->engine());
  return app;
}
namespace {

using Json = nlohmann::json;

constexpr double kStep = 0.05;  // seconds of game time between two looks at the road
constexpr double kPi = 3.14159265358979323846;

// Brings an angle into -180..180, so a difference of 350 degrees becomes -10, the short way round.
double wrapDegrees(double a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

}  // namespace

double distance(RoadPoint a, RoadPoint b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

std::vector<RoadPoint> roadPoints(const Json& list) {
  std::vector<RoadPoint> out;
  for (const auto& p : list) out.push_back({p[0].get<double>(), p[1].get<double>()});
  return out;
}

// Parsed on the first call and kept, so references into it stay good for the rest of the run.
const Json& levelTable() {
  static const Json table = [] {
    std::ifstream in(COACHLINE_LEVEL_TABLE);
    return Json::parse(in);
  }();
  return table;
}

// An unknown level gives a null Json, which callers test with is_null(); `set` itself must be a
// key of the table.
const Json& levelEntry(const char* set, int level) {
  for (const auto& lv : levelTable()[set])
    if (lv["level"] == level) return lv;
  static const Json none;
  return none;
}

Json RoadDriver::cmd(const std::string& line) {
  return Json::parse(app_->console().execute(line));
}

// A refused command marks the test failed but does not stop it, and the reply still comes back.
Json RoadDriver::must(const std::string& line) {
  Json r = cmd(line);
  EXPECT_EQ(r["ok"], true) << line << ": " << r.dump();
  return r;
}

// Uses cmd, not must: an object that isn't found counts as hidden instead of failing the test.
bool RoadDriver::shown(const std::string& path) {
  Json r = cmd("find " + path);
  return r["ok"] == true && r["activeInHierarchy"] == true;
}

// Without a bus or its controller the answer is false, the same as a bus free to drive.
bool RoadDriver::frozen() {
  SceneObject* bus = app_->engine().find(kBus);
  auto* controller = bus ? bus->getComponent<VehicleController>() : nullptr;
  return controller && controller->frozen();
}

double RoadDriver::speedKmh() {
  Json r = cmd(std::string("get ") + kBus + " VehicleController speedKmh");
  return r["ok"] == true ? r["value"].get<double>() : 0.0;
}

double RoadDriver::timeScale() {
  return cmd("time")["timeScale"].get<double>();
}

int RoadDriver::setting(const std::string& key, int fallback) {
  Json r = cmd("settings get " + key);
  return r["exists"] == true ? r["value"].get<int>() : fallback;
}

double RoadDriver::number(const std::string& path, const std::string& comp,
                          const std::string& field) {
  Json r = cmd("get " + path + " " + comp + " " + field);
  return r["ok"] == true ? r["value"].get<double>() : std::nan("");
}

void RoadDriver::advance(double s) {
  must("advance " + formatNumber(s));
}

// The condition is looked at before the first step, so one that already holds costs no game time,
// and once more after the last step.
bool RoadDriver::waitFor(const std::function<bool()>& cond, double maxSeconds) {
  for (double t = 0; t < maxSeconds; t += kStep) {
    if (cond()) return true;
    advance(kStep);
  }
  return cond();
}

RoadPoint RoadDriver::position() {
  Vec3 p = app_->engine().find(kBus)->transform().position();
  return {p.x, p.z};
}

// Heading in degrees, 0 along +z and 90 along +x, the convention drive() uses for its bearings.
double RoadDriver::yaw() {
  Vec3 f = app_->engine().find(kBus)->transform().forward();
  return std::atan2(f.x, f.z) * 180.0 / kPi;
}

// Sends a command only on a change. A key not seen before counts as up, and one pressed through
// cmd directly goes unnoticed here.
void RoadDriver::key(const std::string& name, bool down) {
  bool& state = keys_[name];
  if (state == down) return;
  state = down;
  must(std::string("key ") + (down ? "down " : "up ") + name);
}

void RoadDriver::releaseKeys() {
  for (const char* k : {"Up", "Down", "Left", "Right"}) key(k, false);
}

void RoadDriver::teleport(RoadPoint p) {
  releaseKeys();
  must(std::string("teleport ") + kBus + " " + formatNumber(p.x) + " 0.4 " + formatNumber(p.z));
  advance(0.2);
}

// `path` needs at least one point; the bus's position goes in front of it. With `until` the drive
// succeeds when that holds, without it when the bus stands at the path's end. Running out of time
// or off the end returns false.
bool RoadDriver::drive(std::vector<RoadPoint> path, const std::function<bool()>& until,
                       double maxSeconds, double cruiseKmh) {
  path.insert(path.begin(), position());
  std::size_t seg = 0;
  bool ok = false;
  for (double t = 0; t < maxSeconds; t += kStep) {
    if (until && until()) {
      ok = true;
      break;
    }
    RoadPoint p = position();
    // Well past the last road point without the volume acting: give up, off the map lies nothing.
    if (seg + 2 == path.size() && distance(p, path.back()) > 15) {
      RoadPoint a = path[path.size() - 2], b = path.back();
      // Distance alone is also large before arrival; a positive product means the bus is beyond
      // the end.
      if ((p.x - b.x) * (b.x - a.x) + (p.z - b.z) * (b.z - a.z) > 0) break;
    }
    // Progress: leave a segment once the bus is past its end.
    while (seg + 1 < path.size() - 1) {
      RoadPoint a = path[seg], b = path[seg + 1];
      double len = distance(a, b);
      double along = ((p.x - a.x) * (b.x - a.x) + (p.z - a.z) * (b.z - a.z)) / std::max(len, 1e-6);
      // A piece 20 long is left at 18. The last piece is never left.
      if (along < len - 2.0) break;
      ++seg;
    }
    RoadPoint a = path[seg], b = path[seg + 1];
    double len = std::max(distance(a, b), 1e-6);
    double ux = (b.x - a.x) / len, uz = (b.z - a.z) / len;
    double along = (p.x - a.x) * ux + (p.z - a.z) * uz;
    double v = speedKmh();
    // Look ahead along the road, past the end along the last piece.
    double ahead = std::max(7.0, std::abs(v) / 3.6 * 1.1);
    // At 36 km/h the look-ahead is 11, and below about 23 km/h the floor of 7 holds. With pieces
    // of 20 and 30, an `s` of 25 lands 5 into the second.
    double s = along + ahead;
    std::size_t k = seg;
    RoadPoint target;
    for (;;) {
      RoadPoint ka = path[k], kb = path[k + 1];
      double kl = std::max(distance(ka, kb), 1e-6);
      if (s <= kl || k + 2 == path.size()) {
        target = {ka.x + (kb.x - ka.x) / kl * s, ka.z + (kb.z - ka.z) / kl * s};
        break;
      }
      s -= kl;
      ++k;
    }
    // Past the end of the piece its share turns negative, so an overshoot still counts as arrived
    // below.
    double remaining = distance(p, path[seg + 1]) * (along < len ? 1.0 : -1.0);
    for (std::size_t j = seg + 1; j + 1 < path.size(); ++j)
      remaining += distance(path[j], path[j + 1]);
    // Slow for a bend ahead.
    double want = cruiseKmh;
    for (std::size_t j = seg + 1; j + 1 < path.size(); ++j) {
      double d = distance(p, path[j]);
      if (d > 30) break;
      double h1 = std::atan2(path[j].x - path[j - 1].x, path[j].z - path[j - 1].z);
      double h2 = std::atan2(path[j + 1].x - path[j].x, path[j + 1].z - path[j].z);
      // Wrapping makes a turn from 170 to -170 count as 20 degrees, not 340.
      if (std::abs(wrapDegrees((h2 - h1) * 180 / kPi)) > 30) want = std::min(want, 16.0);
    }
    if (!until) {
      if (remaining < 1.0) {
        key("Up", false);
        key("Left", false);
        key("Right", false);
        key("Down", v > 0.5);
        if (v <= 0.5) {
          ok = true;
          break;
        }
        // `continue` skips the step at the loop's end, so time has to move here for the brake to
        // act.
        advance(kStep);
        continue;
      }
      // With 10 left the limit is 15 km/h; from 4 down it stays at 6, so the bus keeps creeping to
      // the end.
      want = std::min(want, std::max(6.0, remaining * 1.5));
    }
    // Positive means the target lies to the right. A bearing of 170 with a yaw of -170 gives -20:
    // steer left.
    double err = wrapDegrees(std::atan2(target.x - p.x, target.z - p.z) * 180 / kPi - yaw());
    key("Right", err > 1.5);
    key("Left", err < -1.5);
    // Between the two limits the bus coasts: for 16 km/h it speeds up below 15 and brakes above
    // 22.
    key("Up", v < want - 1);
    key("Down", v > want + 6);
    advance(kStep);
  }
  releaseKeys();
  return ok;
}

bool RoadDriver::driveSummerLevel(int level) {
  const nlohmann::json& entry = levelEntry("summer", level);
  if (entry.is_null()) {
    ADD_FAILURE() << "no Summer level " << level << " in the level table";
    return false;
  }
  for (const auto& leg : entry["drive"]) {
    if (leg.contains("teleport")) teleport(roadPoints(nlohmann::json::array({leg["teleport"]}))[0]);
    if (!drive(
            roadPoints(leg["path"]), [&] { return frozen(); }, 120)) {
      ADD_FAILURE() << "never reached " << leg["to"];
      return false;
    }
    // The next leg also ends on frozen(), so it would finish at once if it began before the bus is
    // released.
    if (leg["to"] == "PickupPoint" &&
        !waitFor([&] { return !frozen() && shown("/Canvas/CanvessTemp"); }, 25)) {
      ADD_FAILURE() << "the passenger never boarded at " << leg["to"];
      return false;
    }
  }
  return true;
}

}  // namespace cl::test
