// A scripted player drives every Summer and Winter level of GamePlay to its end through the
// console (keys, teleports between road points, waiting, clicks), and meets each way a level
// fails. The roads it drives come from the level table (the "drive" legs of scripts/levels.json);
// the outcomes it expects come from the game's rules, not from earlier runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "scenarios/support/road_driver.h"
#include "state/play_mode.h"

namespace cl {
namespace {

using Json = nlohmann::json;

using test::levelEntry;
using Point = test::RoadPoint;

constexpr const char* kBus = test::RoadDriver::kBus;
constexpr double kPi = 3.14159265358979323846;

// One program run in GamePlay: the settings go in before the scene starts, as the menu leaves
// them; afterwards every action is a console command.
class Player : public test::RoadDriver {
 public:
  Player(int mode, const std::vector<std::string>& settings) {
    AppOptions o;
    o.headless = true;
    o.console = true;
    o.assetDir = COACHLINE_ASSET_DIR;
    o.scene = "ConsoleTest";
    dataDir_ = std::filesystem::temp_directory_path() / ("cl_levels_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    o.dataDir = dataDir_;
    app_ = std::make_unique<Application>(o);
    attach(*app_);
    for (const auto& s : settings) must("settings set " + s);
    PlayMode::DecisionValue = mode;
    app_->engine().loadSceneNow("GamePlay");
  }
  ~Player() {
    app_.reset();
    std::filesystem::remove_all(dataDir_);
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Application> app_;
};

// ---- the rules the outcomes follow ------------------------------------------------------------

int levelReward(int dropped, int levelNoSummer) {
  return dropped * 10 + levelNoSummer * 20 + 310;
}
// A mission end point (and the fuel, repair and car-wash missions) unlocks up to 20 Summer / 10
// Winter.
int missionUnlock(int level, int unlocked, int bound) {
  return level != bound && level == unlocked ? level + 1 : unlocked;
}
// A finish volume has the bound 15 in both sets.
int finishUnlock(int level, int unlocked) {
  return level != 15 && level == unlocked ? level + 1 : unlocked;
}

// Coins a paid station run takes: one each time more than a second of physics steps has
// gathered, none on the step that fills the gauge.
int stationCharges(double gaugeToFill, double gainPerStep) {
  const float step = 0.02f;
  int steps = static_cast<int>(std::ceil(gaugeToFill / gainPerStep - 1e-9));
  float cash = 0;
  int charges = 0;
  for (int i = 1; i < steps; ++i) {
    cash += step;
    if (cash > 1.0f) {
      ++charges;
      cash = 0;
    }
  }
  return charges;
}

enum class End { EndPoint, CarWash, Finish, Fuel, Repair };

struct Row {
  int mode;  // PlayMode
  int level;
  End end;
  int dropped;   // passengers left at a first end point before the last one
  int coins;     // balance when the level starts
  int unlocked;  // unlocked count when the level starts
};

std::string rowName(const Row& r) {
  return std::string(r.mode == PlayMode::kSummer ? "Summer" : "Winter") + std::to_string(r.level) +
         (r.unlocked > r.level ? "Replay" : "");
}

// The reward's level number in Winter runs: any Summer level, as the menu would have left it.
constexpr int kSummerNoInWinter = 7;

const std::vector<Row>& rows() {
  static const std::vector<Row> table = [] {
    std::vector<Row> t;
    const int S = PlayMode::kSummer, W = PlayMode::kWinter;
    t.push_back({S, 1, End::EndPoint, 0, 0, 1});
    t.push_back({S, 2, End::EndPoint, 0, 0, 2});
    t.push_back({S, 3, End::Repair, 0, 100, 3});
    t.push_back({S, 4, End::EndPoint, 0, 0, 4});
    t.push_back({S, 5, End::Fuel, 0, 100, 5});
    t.push_back({S, 6, End::EndPoint, 0, 0, 6});
    t.push_back({S, 7, End::EndPoint, 0, 0, 7});
    t.push_back({S, 8, End::CarWash, 0, 0, 8});
    t.push_back({S, 9, End::EndPoint, 0, 0, 9});
    t.push_back({S, 10, End::CarWash, 0, 0, 10});
    t.push_back({S, 11, End::EndPoint, 0, 0, 11});
    t.push_back({S, 12, End::EndPoint, 0, 0, 12});
    t.push_back({S, 13, End::EndPoint, 1, 0, 13});
    t.push_back({S, 14, End::CarWash, 0, 0, 14});
    t.push_back({S, 15, End::EndPoint, 1, 0, 15});
    t.push_back({S, 16, End::EndPoint, 0, 0, 16});
    t.push_back({S, 17, End::CarWash, 0, 0, 17});
    t.push_back({S, 18, End::EndPoint, 0, 0, 18});
    t.push_back({S, 19, End::EndPoint, 1, 0, 19});
    t.push_back({S, 20, End::EndPoint, 1, 0, 20});
    for (int w = 1; w <= 15; ++w) t.push_back({W, w, End::Finish, 0, 50, w});
    // Replays of an older level: paid again, nothing unlocked.
    t.push_back({S, 4, End::EndPoint, 0, 1000, 9});
    t.push_back({S, 8, End::CarWash, 0, 25, 12});
    t.push_back({W, 3, End::Finish, 0, 50, 8});
    return t;
  }();
  return table;
}

struct Expected {
  int coins = 0;
  int coinsSlack = 0;  // station charges depend on where the bus stops
  int unlocked = 0;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << rowName(r);
}

Expected expectedFor(const Row& r, double gaugeAtPress) {
  Expected e;
  const bool summer = r.mode == PlayMode::kSummer;
  const int levelNoSummer = summer ? r.level : kSummerNoInWinter;
  e.coins = r.coins;
  switch (r.end) {
    case End::EndPoint:
      e.coins += levelReward(r.dropped, levelNoSummer);
      e.unlocked = missionUnlock(r.level, r.unlocked, summer ? 20 : 10);
      break;
    case End::CarWash:
      e.coins += levelReward(r.dropped, levelNoSummer);
      e.unlocked = missionUnlock(r.level, r.unlocked, 20);
      break;
    case End::Finish:
      e.unlocked = finishUnlock(r.level, r.unlocked);
      break;
    case End::Fuel:
      // 2 % a second in, 0.125 % a second out with the pedal up.
      e.coins -= stationCharges(100.0 - gaugeAtPress, (2.0 - 0.125) * 0.02);
      e.coinsSlack = 1;
      e.unlocked = missionUnlock(r.level, r.unlocked, 20);
      break;
    case End::Repair:
      e.coins -= stationCharges(1.0 - gaugeAtPress, 0.02 * 0.02);
      e.coinsSlack = 1;
      e.unlocked = missionUnlock(r.level, r.unlocked, 20);
      break;
  }
  return e;
}

// ---- one level ------------------------------------------------------------------------------

struct Outcome {
  bool complete = false;
  std::string failure;  // the first step that did not go as a player expects
  int coins = 0;
  int unlocked = 0;
  double gauge = 0;  // fuel or health when the station button was pressed
};

std::string capitalized(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string legText(int index, const std::string& to) {
  return "leg " + std::to_string(index) + " (" + to + ")";
}

Outcome playLevel(const Row& r) {
  const bool summer = r.mode == PlayMode::kSummer;
  const Json& lv = levelEntry(summer ? "summer" : "winter", r.level);
  Outcome out;
  if (lv.is_null() || !lv.contains("drive")) {
    out.failure = "no drive legs in the level table";
    return out;
  }
  const std::string unlockKey = summer ? "UnlockLevelsSummer" : "UnlockLevelsWinter";
  Player pl(r.mode, {std::string("LevelNoSummer int ") +
                         std::to_string(summer ? r.level : kSummerNoInWinter),
                     std::string("LevelNoWinter int ") + std::to_string(summer ? 1 : r.level),
                     "VehicleNumber int 0", "Game_Coins int " + std::to_string(r.coins),
                     unlockKey + " int " + std::to_string(r.unlocked)});
  // The opening: a cut scene in Summer, a held start with a banner in Winter.
  pl.advance(0.5);
  if (!pl.waitFor([&] { return !pl.frozen() && pl.shown("/Canvas/CanvessTemp"); }, 20)) {
    out.failure = "the opening never handed the bus to the player";
    return out;
  }
  int legIndex = 0;
  for (const auto& leg : lv["drive"]) {
    const std::string to = leg["to"];
    const std::string what = legText(legIndex++, to);
    if (leg.contains("teleport")) {
      // A hop along the road the bus is on: ahead of it and no more than a lane aside.
      Point to_ = test::roadPoints(Json::array({leg["teleport"]}))[0], at = pl.position();
      double h = pl.yaw() * kPi / 180, fx = std::sin(h), fz = std::cos(h);
      double ahead = (to_.x - at.x) * fx + (to_.z - at.z) * fz,
             aside = (to_.x - at.x) * fz - (to_.z - at.z) * fx;
      if (ahead <= 0 || std::abs(aside) > 3.5) {
        out.failure = what + ": the hop is not along the bus's road";
        return out;
      }
      pl.teleport(to_);
    }
    std::vector<Point> path = test::roadPoints(leg["path"]);
    {
      // A leg goes on from where the last one left the bus; it never starts by turning round.
      Point at = pl.position();
      double h = pl.yaw() * kPi / 180;
      if ((path[0].x - at.x) * std::sin(h) + (path[0].z - at.z) * std::cos(h) < -3) {
        out.failure = what + ": its first road point lies behind the bus";
        return out;
      }
    }
    std::function<bool()> until;  // none: stop at the last road point
    if (to == "PickupPoint" || to == "EndPointFirst" || to == "LoadStand" || to == "UnloadStand" ||
        to == "EndPoint" || to == "CarWashPoint") {
      until = [&] { return pl.frozen(); };
    } else if (to == "CheckPoint") {
      int before =
          static_cast<int>(pl.number("/GameController", "GameController", "currentCheckPoint"));
      until = [&pl, before] {
        return static_cast<int>(
                   pl.number("/GameController", "GameController", "currentCheckPoint")) > before;
      };
    } else if (to == "ActivatePumpPoint") {
      until = [&] { return pl.shown("/Env/Services/Pump"); };
    } else if (to == "FinishArch") {
      until = [&] { return pl.shown("/Canvas/CompletePannel"); };
    } else if (to != "GasStationPoint" && to != "RepairPoint") {
      out.failure = what + ": unknown volume kind";
      return out;
    }
    if (!pl.drive(path, until, 120)) {
      Point p = pl.position();
      out.failure = what + ": never got there; the bus stopped at (" + std::to_string(p.x) + ", " +
                    std::to_string(p.z) + ")" +
                    (pl.shown("/Canvas/FailedPannel") ? " and the level failed" : "");
      return out;
    }
    if (to == "PickupPoint") {
      // The passenger walks to the door and boards; then the bus is released.
      if (!pl.waitFor([&] { return !pl.frozen() && pl.shown("/Canvas/CanvessTemp"); }, 25)) {
        out.failure = what + ": the passenger never boarded (bus still held)";
        return out;
      }
      if (!pl.shown("/Canvas/SatisfactionBar")) {
        out.failure = what + ": released, but no passenger aboard (no satisfaction bar)";
        return out;
      }
    } else if (to == "EndPointFirst" || to == "LoadStand" || to == "UnloadStand") {
      if (to != "EndPointFirst" && !pl.shown("/Canvas/TruckLoadPannel")) {
        out.failure = what + ": held at the stand without the cargo panel";
        return out;
      }
      if (!pl.waitFor([&] { return !pl.frozen(); }, 12)) {
        out.failure = what + ": the bus was never released";
        return out;
      }
      // Loading puts the stand's cargo on the bus; unloading takes it off and stacks it there.
      if (to != "EndPointFirst") {
        const std::string kind = lv["cargo"]["kind"];
        const std::string onBus = std::string(kBus) + "/CargoHolder/" + capitalized(kind);
        const std::string pile =
            "/LevelsMode/Level" + std::to_string(r.level) + "/Cargo/Parking/UnloadedPile";
        if (pl.shown(onBus) != (to == "LoadStand")) {
          out.failure = what + (to == "LoadStand" ? ": released without the cargo on the bus"
                                                  : ": released with the cargo still on the bus");
          return out;
        }
        if (to == "UnloadStand" && !pl.shown(pile)) {
          out.failure = what + ": no cargo stacked at the unloading stand";
          return out;
        }
      }
    } else if (to == "EndPoint") {
      if (!pl.waitFor([&] { return pl.shown("/Canvas/CompletePannel"); }, 6)) {
        out.failure = what + ": no complete panel after the arrival";
        return out;
      }
    } else if (to == "CarWashPoint") {
      pl.advance(9.0);
      if (pl.shown("/Canvas/CompletePannel")) {
        out.failure = what + ": completed before the 10 s wash";
        return out;
      }
      if (!pl.waitFor([&] { return pl.shown("/Canvas/CompletePannel"); }, 3)) {
        out.failure = what + ": no complete panel after the wash";
        return out;
      }
    } else if (to == "GasStationPoint" || to == "RepairPoint") {
      const std::string panel =
          to == "GasStationPoint" ? "/Canvas/FuelFillPannel" : "/Canvas/DamgeFillPannel";
      if (!pl.shown(panel)) {
        out.failure = what + ": stopped in the station but its panel is not shown";
        return out;
      }
      out.gauge = to == "GasStationPoint"
                      ? pl.number(kBus, "FuelSystem", "startFuel")
                      : pl.number("/Canvas/Status/HealthBack/Health", "Image", "fillAmount");
      Json click = pl.cmd("click " + panel + "/Cash");
      if (click["ok"] != true) {
        out.failure = what + ": cannot press Cash: " + click.dump();
        return out;
      }
      if (!pl.waitFor([&] { return pl.shown("/Canvas/CompletePannel"); }, 70)) {
        out.failure = what + ": the paid run never completed the mission";
        return out;
      }
    }
  }
  out.complete = pl.shown("/Canvas/CompletePannel");
  if (!out.complete && out.failure.empty()) out.failure = "every leg driven, but no complete panel";
  // Missions stop game time; a finish volume leaves it running and stops the Winter clock.
  if (out.complete && pl.timeScale() != (r.end == End::Finish ? 1.0 : 0.0))
    out.failure =
        "complete panel shown, but the game time scale is " + std::to_string(pl.timeScale());
  if (out.complete && !summer && pl.cmd("get /GameController TimeCounter check")["value"] != false)
    out.failure = "finished, but the countdown still runs";
  if (!summer && pl.shown("/Canvas/TimeUpPanel")) out.failure = "finished, but the time ran out";
  if (pl.shown("/Canvas/FailedPannel")) out.failure = "the failed panel is up as well";
  if (out.complete && out.failure.empty() &&
      pl.cmd("call /Canvas/CompletePannel/Box Animator currentState")["result"] != "NextPopUp_Anm")
    out.failure = "the complete panel opened without its pop-up";
  const Json log = pl.cmd("log");
  for (const auto& l : log["lines"])
    if (l["level"] == "error" && out.failure.empty())
      out.failure = "error logged: " + l["text"].get<std::string>();
  out.coins = pl.setting("Game_Coins");
  out.unlocked = pl.setting(unlockKey);
  return out;
}

class EveryLevel : public ::testing::TestWithParam<Row> {};

TEST_P(EveryLevel, IsCompletedAndPaysAndUnlocksByTheRules) {
  const Row& r = GetParam();
  Outcome o = playLevel(r);
  if (std::getenv("COACHLINE_LEVELS_TRACE"))
    std::printf("%s: complete %d coins %d unlocked %d gauge %.3f %s\n", rowName(r).c_str(),
                o.complete, o.coins, o.unlocked, o.gauge, o.failure.c_str());
  ASSERT_TRUE(o.failure.empty()) << rowName(r) << ": " << o.failure;
  ASSERT_TRUE(o.complete) << rowName(r);
  Expected e = expectedFor(r, o.gauge);
  EXPECT_NEAR(o.coins, e.coins, e.coinsSlack) << rowName(r) << " coins";
  EXPECT_EQ(o.unlocked, e.unlocked) << rowName(r) << " unlocked count";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return rowName(info.param); });

// ---- the ways a level fails -----------------------------------------------------------------

constexpr const char* kFailed = "/Canvas/FailedPannel";
constexpr const char* kTimeUp = "/Canvas/TimeUpPanel";
constexpr const char* kHealth = "/Canvas/Status/HealthBack/Health";

// Damaging hits until a wreck: the single-precision gauge loses 0.1 a hit and the vehicle is
// wrecked once it is at most the double 0.2.
int hitsToWreck(float health) {
  int hits = 0;
  while (static_cast<double>(health) > 0.2) {
    health -= 0.1f;
    ++hits;
  }
  return hits;
}

struct FailureRow {
  std::string name;
  int mode;
  int level;
  std::vector<std::string> extraSettings;
  std::string panel;  // the panel the failure shows
  double timeScale;   // game time after the failure
  std::string event;  // failure event the code sends, empty for none
  std::function<std::string(Player&)>
      act;  // plays up to the failure; a non-empty text says what went wrong
};

double healthFill(Player& pl) {
  return pl.number(kHealth, "Image", "fillAmount");
}

// Drives into the hurdle ahead again and again (back to the same road point each time), until
// `enough` hits have landed or a panel is up. Returns the hits that took health.
int hitHurdle(Player& pl, Point from, Point beyond, int enough) {
  int hits = 0;
  for (int attempt = 0; attempt < enough + 6 && hits < enough; ++attempt) {
    if (pl.shown(kFailed)) break;
    double before = healthFill(pl);
    pl.teleport(from);
    pl.drive(
        {beyond}, [&] { return healthFill(pl) < before - 0.05 || pl.shown(kFailed); }, 10, 20);
    if (healthFill(pl) < before - 0.05) ++hits;
    pl.advance(1.2);  // hits within a second of the last one do no damage
  }
  return hits;
}

std::string bootLevel(Player& pl) {
  pl.advance(0.5);
  if (!pl.waitFor([&] { return !pl.frozen() && pl.shown("/Canvas/CanvessTemp"); }, 20))
    return "the opening never handed the bus to the player";
  return "";
}

std::string driveLeg(Player& pl, const char* set, int level, std::size_t leg) {
  const Json& legs = levelEntry(set, level)["drive"];
  if (!pl.drive(
          test::roadPoints(legs[leg]["path"]), [&] { return pl.frozen(); }, 60))
    return "never reached the pickup";
  if (!pl.waitFor([&] { return !pl.frozen() && pl.shown("/Canvas/SatisfactionBar"); }, 25))
    return "the passenger never boarded";
  return "";
}

const std::vector<FailureRow>& failureRows() {
  static const std::vector<FailureRow> table = [] {
    std::vector<FailureRow> t;
    const int S = PlayMode::kSummer, W = PlayMode::kWinter;
    t.push_back({"WaterOfTheRiver", S, 1, {}, kFailed, 0.0, "FailummerLevel1", [](Player& pl) {
                   std::string e = bootLevel(pl);
                   if (!e.empty()) return e;
                   pl.teleport({83, -145});  // the northbound lane of the road x = 80
                   if (!pl.drive(
                           {{83, -125}, {125, -100}}, [&] { return pl.shown(kFailed); }, 40))
                     return std::string("never went into the river");
                   return std::string();
                 }});
    t.push_back({"RoadFailedBarrier", S, 9, {}, kFailed, 1.0, "", [](Player& pl) {
                   std::string e = bootLevel(pl);
                   if (!e.empty()) return e;
                   pl.teleport({3, -100});  // past the pickup, on the lane the barrier closes
                   if (!pl.drive(
                           {{3, -40}}, [&] { return pl.shown(kFailed); }, 20))
                     return std::string("the barrier never failed the level");
                   if (!pl.frozen()) return std::string("failed, but the bus is not held");
                   return std::string();
                 }});
    t.push_back({"TerrainMound", S, 11, {}, kFailed, 1.0, "", [](Player& pl) {
                   std::string e = bootLevel(pl);
                   if (!e.empty()) return e;
                   pl.teleport({-77, -100});
                   if (!pl.drive(
                           {{-77, -88}, {-95, -62}}, [&] { return pl.shown(kFailed); }, 20))
                     return std::string("the mound never failed the level");
                   if (!pl.frozen()) return std::string("failed, but the bus is not held");
                   return std::string();
                 }});
    t.push_back({"WaterPondBeside", S, 13, {}, kFailed, 1.0, "", [](Player& pl) {
                   std::string e = bootLevel(pl);
                   if (!e.empty()) return e;
                   pl.teleport({3, -110});  // past the pickup
                   if (!pl.drive(
                           {{3, -104}, {16, -92}}, [&] { return pl.shown(kFailed); }, 20))
                     return std::string("the pond never failed the level");
                   if (!pl.frozen()) return std::string("failed, but the bus is not held");
                   return std::string();
                 }});
    t.push_back({"WreckOnHurdles",
                 S,
                 7,
                 {"HealthBarValue float 0.5"},
                 kFailed,
                 0.0,
                 "FailummerLevel7",
                 [](Player& pl) {
                   std::string e = bootLevel(pl);
                   if (!e.empty()) return e;
                   const int need = hitsToWreck(0.5f);
                   int hits = hitHurdle(pl, {-78.5, -108}, {-78.5, -80}, need + 2);
                   if (hits != need)
                     return "wrecked after " + std::to_string(hits) + " hits, the rule says " +
                            std::to_string(need);
                   Json h = pl.cmd("settings get HealthBarValue");
                   if (h["value"] != 1.0)
                     return "the wreck left HealthBarValue at " + h["value"].dump();
                   return std::string();
                 }});
    t.push_back({"PassengerThrownOut", S, 7, {}, kFailed, 0.0, "FailummerLevel7", [](Player& pl) {
                   std::string e = bootLevel(pl);
                   if (e.empty()) e = driveLeg(pl, "summer", 7, 0);
                   if (!e.empty()) return e;
                   int hits = hitHurdle(pl, {-78.5, -108}, {-78.5, -80}, 5);
                   if (hits != 3)
                     return "the passenger was thrown out after " + std::to_string(hits) +
                            " hits, not 3";
                   if (!pl.frozen()) return std::string("the bus is not held");
                   return std::string();
                 }});
    t.push_back({"EmptyTank", S, 1, {"FuelValue float 0.05"}, kFailed, 0.0, "", [](Player& pl) {
                   pl.advance(3);
                   Json f = pl.cmd("settings get FuelValue");
                   if (f["value"] != 100.0)
                     return "the empty tank left FuelValue at " + f["value"].dump();
                   return std::string();
                 }});
    t.push_back({"RestartWithoutRestartFuel",
                 S,
                 2,
                 {"GameRestart int 1"},
                 kFailed,
                 0.0,
                 "",
                 [](Player& pl) {
                   pl.advance(1);
                   return std::string();
                 }});
    t.push_back({"CountdownWaitedOut", W, 1, {}, kTimeUp, 1.0, "", [](Player& pl) {
                   std::string e = bootLevel(pl);
                   if (!e.empty()) return e;
                   // 3:00 runs out after 180 ticks of a second from the level's start.
                   pl.advance(176);
                   if (pl.shown(kTimeUp))
                     return std::string("time up before the countdown ran out");
                   pl.advance(6);
                   Json t = pl.cmd("text /Canvas/Timers/Time");
                   if (t["text"] != "0:00") return "the clock reads " + t["text"].dump();
                   return std::string();
                 }});
    return t;
  }();
  return table;
}

void PrintTo(const FailureRow& r, std::ostream* os) {
  *os << r.name;
}

class EveryFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(EveryFailure, ShowsItsPanelAndPaysAndUnlocksNothing) {
  const FailureRow& r = GetParam();
  const bool summer = r.mode == PlayMode::kSummer;
  const std::string unlockKey = summer ? "UnlockLevelsSummer" : "UnlockLevelsWinter";
  const int coins = 120;
  std::vector<std::string> settings = {
      "LevelNoSummer int " + std::to_string(summer ? r.level : kSummerNoInWinter),
      "LevelNoWinter int " + std::to_string(summer ? 1 : r.level), "VehicleNumber int 0",
      "Game_Coins int " + std::to_string(coins), unlockKey + " int " + std::to_string(r.level)};
  settings.insert(settings.end(), r.extraSettings.begin(), r.extraSettings.end());
  Player pl(r.mode, settings);
  std::string problem = r.act(pl);
  ASSERT_TRUE(problem.empty()) << r.name << ": " << problem;
  EXPECT_TRUE(pl.waitFor([&] { return pl.shown(r.panel); }, 3))
      << r.name << ": " << r.panel << " not shown";
  EXPECT_FALSE(pl.shown("/Canvas/CompletePannel")) << r.name;
  EXPECT_EQ(pl.timeScale(), r.timeScale) << r.name << " game time";
  EXPECT_EQ(pl.setting("Game_Coins"), coins) << r.name;
  EXPECT_EQ(pl.setting(unlockKey), r.level) << r.name;
  Json events = pl.cmd("events")["events"];
  int sent = 0;
  for (const auto& e : events)
    if (e["sink"] == "engine" && e["name"].get<std::string>().starts_with("Fail")) {
      ++sent;
      EXPECT_EQ(e["name"], r.event) << r.name;
    }
  EXPECT_EQ(sent, r.event.empty() ? 0 : 1) << r.name << ": failure events";
}

INSTANTIATE_TEST_SUITE_P(Failures, EveryFailure, ::testing::ValuesIn(failureRows()),
                         [](const auto& info) { return info.param.name; });

// The rules themselves, on the figures the game's design quotes.
TEST(LevelRules, RewardAndUnlockFiguresOfTheDesign) {
  EXPECT_EQ(levelReward(0, 4), 390);
  EXPECT_EQ(levelReward(0, 1), 330);
  EXPECT_EQ(levelReward(1, 20), 720);
  EXPECT_EQ(missionUnlock(4, 4, 20), 5);
  EXPECT_EQ(missionUnlock(20, 20, 20), 20);
  EXPECT_EQ(missionUnlock(10, 10, 10), 10);
  EXPECT_EQ(missionUnlock(3, 7, 20), 7);
  EXPECT_EQ(finishUnlock(10, 10), 11);
  EXPECT_EQ(finishUnlock(15, 15), 15);
  EXPECT_EQ(hitsToWreck(1.0f), 8);
}

}  // namespace
}  // namespace cl
