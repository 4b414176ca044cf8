#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "state/play_mode.h"

namespace cl {

// The mode and level selection panel's data: the pages, the loading screens and the pictures
// the scene wires. Its operations (mode cards, level pages, starting the play scene) are not
// part of this behaviour yet, so the panel shows its mode cards without acting on them.
class LevelSelection : public Behaviour {
 public:
  // The play mode of the next play scene, shared with the play scene's PlayMode.
  static inline ClassValue<int>& DecisionValue = PlayMode::DecisionValue;

  Ref<SceneObject> MainMenuPannel;
  Ref<SceneObject> VehicleSelectionPannel;
  Ref<SceneObject> LevelSelectionPannel;
  Ref<SceneObject> ModeSelection;  // children 1, 2, 3: the Summer, free-mode and Winter cards
  Ref<SceneObject> SummerLevelsPannel;
  TransformRef SummerLevelsContant;     // child i: the button of Summer level i+1
  Ref<SceneObject> WinterLevelsPannel;  // child i: the button of Winter level i+1
  Ref<SceneObject> Loading;
  int lastnoSummer = 0;
  int lastnoWinter = 0;
  Ref<Slider> LevelSlider;  // not used by the code
  Ref<SceneObject> loading_Panel;
  AssetRef<Sprite> levelsCompletLineSprite;
  AssetRef<Sprite> newtouchcontroll;
  AssetRef<Sprite> oldtouchcontroll;
  AssetRef<Sprite> newstreecontroll;
  AssetRef<Sprite> oldstreecontroll;
  std::string modename;

  static void reflect(TypeBuilder<LevelSelection>& t);
};

}  // namespace cl
