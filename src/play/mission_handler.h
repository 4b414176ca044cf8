#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Collider;
class GameController;
class SceneObject;

// On each drivable vehicle: reacts to the mission volumes the vehicle drives into (pickup,
// first drop-off, end point, car wash, checkpoint), applies the level-unlock rule and pays the
// level reward.
class MissionHandler : public Behaviour {
 public:
  bool flagEndPoint = true;  // one completion per level
  Ref<GameController> gameController;
  int value = 0;  // passengers already dropped at a first end point
  Ref<SceneObject> Particles;
  Ref<SceneObject> Camera1;
  Ref<SceneObject> Camera2;

  static void reflect(TypeBuilder<MissionHandler>& t);

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  // Raise the unlocked count when the level just won is the highest unlocked one.
  void LevelCompleteSummer();
  void LevelCompleteWinter();

 private:
  void Delay();
  Routine TruckUnLoad();
  Routine TruckUnLoad2();
  Routine AfterCarWash();

  void pickup(GameController& gc, SceneObject& volume);
  void firstDropOff(GameController& gc, SceneObject& volume);
  void arrival(GameController& gc);
  void carWash(GameController& gc, SceneObject& volume);
  void checkPoint(GameController& gc);
  // Shows the reward, adds it to the coins and remembers it on the controller.
  void payReward(GameController& gc);
  int summerLevel() const;
  SceneObject* passenger(GameController& gc, int index) const;
  void setPassengerBool(GameController& gc, int index, const char* name, bool on) const;
};

}  // namespace cl
