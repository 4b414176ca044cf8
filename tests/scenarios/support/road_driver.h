#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cl {

class Application;

namespace test {

// A console run of the game started in the menu, past the start-up scenes (which the flow
// scenario plays), on `dataDir`, with the cross-promotion interstitial of the garage off.
std::unique_ptr<Application> menuRun(const std::filesystem::path& dataDir);

// A point of the town's roads: x east, z north.
struct RoadPoint {
  double x = 0, z = 0;
};
double distance(RoadPoint a, RoadPoint b);
std::vector<RoadPoint> roadPoints(const nlohmann::json& list);

// The level table the levels are generated from (scripts/levels.json) and one level's entry
// ("summer" or "winter"); a null entry when there is none.
const nlohmann::json& levelTable();
const nlohmann::json& levelEntry(const char* set, int level);

// A scripted driver of the play scene's bus in a run of the game: it acts as a player does,
// only through the console (keys, clicks, teleports between road points, waiting), and sees
// the bus as a player would (where it is, where it points, whether it is held).
class RoadDriver {
 public:
  static constexpr const char* kBus = "/Trucks/Bus0";

  // The run to drive in; it must outlive the driver's use.
  void attach(Application& app) { app_ = &app; }

  nlohmann::json cmd(const std::string& line);
  // The command must succeed (a test failure otherwise).
  nlohmann::json must(const std::string& line);

  bool shown(const std::string& path);
  bool frozen();
  double speedKmh();
  double timeScale();
  int setting(const std::string& key, int fallback = 0);
  double number(const std::string& path, const std::string& comp, const std::string& field);
  void advance(double seconds);
  // Waits in small steps until the condition holds; false if it never did.
  bool waitFor(const std::function<bool()>& cond, double maxSeconds);

  RoadPoint position();
  double yaw();  // degrees: 0 = +z, 90 = +x

  void key(const std::string& name, bool down);
  void releaseKeys();
  // Moves the bus to a road point, keeping its heading; the road there must run that way.
  void teleport(RoadPoint p);
  // Drives along the road points (from where the bus is) until `until` holds; with no
  // condition it stops at the last point. False on a time-out.
  bool drive(std::vector<RoadPoint> path, const std::function<bool()>& until, double maxSeconds,
             double cruiseKmh = 32);
  // Drives a Summer level's legs from the level table, waiting at each stop until the
  // passenger has boarded; false (with a test failure) when a leg is never finished.
  bool driveSummerLevel(int level);

 private:
  Application* app_ = nullptr;
  std::map<std::string, bool> keys_;
};

}  // namespace test
}  // namespace cl
