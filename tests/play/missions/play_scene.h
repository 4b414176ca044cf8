#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "play/game_controller.h"
#include "play/mission_handler.h"
#include "state/play_mode.h"
#include "state/saved_keys.h"
#include "state/state_fixture.h"
#include "vehicle/fuel_system.h"
#include "vehicle/health_bar_vehicles.h"

namespace cl::test {

// A small play scene built in code: a GameController with every panel it hands out, 20 Summer
// levels (each with its poses, marker chain and mission volumes), two Winter levels, one bus
// (RigidBody, MissionHandler, FuelSystem, HealthBarVehicles, a cargo holder with the seven
// cargo kinds, a door trigger, a seat), two passengers with animators and door behaviours,
// station volumes, a cargo loading and an unloading stand, and a hurdle.
//
// Volume paths: "/Levels/LevelN/Pickup", ".../EndPoint", ".../EndPointFirst",
// ".../EndPointCarWash", ".../CheckPoint"; "/Stations/Gas", "/Stations/Repair",
// "/Stations/Pump"; "/Stands/Load", "/Stands/Unload"; "/Hurdle".
class PlaySceneTest : public StateTest {
 public:
  PlaySceneTest();
  using EngineTest::advance;
  using EngineTest::engine;
  using EngineTest::step;
  using StateTest::store;

  // Saves the level choice, builds the scene and runs its first frame (every start).
  void loadLevel(int mode, int summerLevel, int winterLevel = 1);

  GameController& gc() { return *GameController::_instance->get(); }
  SceneObject& bus() { return at("/Trucks/Bus0"); }
  MissionHandler& mission() { return *bus().getComponent<MissionHandler>(); }
  FuelSystem& fuel() { return *bus().getComponent<FuelSystem>(); }
  HealthBarVehicles& health() { return *bus().getComponent<HealthBarVehicles>(); }
  SceneObject& passenger(int index);  // Passangers entry
  static std::string levelPath(int n) { return "/Levels/Level" + std::to_string(n); }

  SceneObject& at(const std::string& path);
  bool shown(const std::string& path) { return at(path).activeSelf(); }
  Collider& colliderOf(const std::string& path);
  // The bus drives into the volume: its behaviours hear the volume's collider.
  void enter(const std::string& volumePath);
  void leave(const std::string& volumePath);
  // The bus touches the object at `path`.
  void hit(const std::string& path);

  bool frozen();
  bool animBool(SceneObject& o, const char* name);
  int coins() { return read(store(), keys::kGameCoins); }
  void setCoins(int c) { write(store(), keys::kGameCoins, c); }
  std::vector<std::string> clipsPlayed();  // every clip played so far, in order
  std::vector<std::string> events();       // engine analytics events, in order
  int countLines(const std::string& text);
  std::string text(const std::string& path);
};

}  // namespace cl::test
