#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"

namespace cl {

class SceneObject;

// On a passenger: the boarding animation's events open and close the selected vehicle's door,
// seat the passenger and hand the vehicle back. The _CutScene variants end the opening cut
// scene and show the level's instruction.
class DoorHandler : public Behaviour {
 public:
  std::vector<Ref<Animator>> Doors;       // per vehicle
  std::vector<TransformRef> LastPostion;  // per vehicle: the seat
  // A passenger is aboard.
  static inline ClassValue<bool> passenger_flag{false};

  static void reflect(TypeBuilder<DoorHandler>& t);

  void onStart() override;

  void Open();
  void Close();
  void EndAnimation();
  void SetPOs();
  void Open_CutScene();
  void Close_CutScene();
  void EndAnimation_CutScene();
  void SendLevelMessage();
  void Def() {}

  // The Summer level instruction, and whether its route guide is shown; empty for none.
  struct LevelMessage {
    const char* text;
    bool routeGuide;
  };
  static LevelMessage summerMessage(int level);

 private:
  Animator* selectedDoor() const;
  void disableCapsule();
};

}  // namespace cl
