#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "state/play_mode.h"

namespace cl {

struct IntKey;

// The mode and level selection panel: three mode cards (Summer, free drive, Winter), the
// Summer list and the Winter page of level buttons marked by the saved unlocked counts, and
// the start of the play scene through a loading routine that may show an interstitial first.
// The choice reaches the play scene through DecisionValue and the saved level numbers.
class LevelSelection : public Behaviour {
 public:
  // The play mode of the next play scene: the play scene's own PlayMode value, not a copy.
  static inline ClassValue<int>& DecisionValue = PlayMode::DecisionValue;

  Ref<SceneObject> MainMenuPannel;
  Ref<SceneObject> VehicleSelectionPannel;  // not used by the code
  Ref<SceneObject> LevelSelectionPannel;
  Ref<SceneObject> ModeSelection;  // children 1, 2, 3: the Summer, free-mode and Winter cards
  Ref<SceneObject> SummerLevelsPannel;
  // Child i: the button of Summer level i+1; its child 0 the unlocked look, child 1 the path
  // line's image, and a TweenAnimation for the highest unlocked level.
  TransformRef SummerLevelsContant;
  Ref<SceneObject> WinterLevelsPannel;  // child i: the button of Winter level i+1, child 0 its lock
  Ref<SceneObject> Loading;
  int lastnoSummer = 0;     // set by code
  int lastnoWinter = 0;     // set by code
  Ref<Slider> LevelSlider;  // not used by the code
  Ref<SceneObject> loading_Panel;
  AssetRef<Sprite> levelsCompletLineSprite;
  AssetRef<Sprite> newtouchcontroll;
  AssetRef<Sprite> oldtouchcontroll;
  AssetRef<Sprite> newstreecontroll;
  AssetRef<Sprite> oldstreecontroll;
  std::string modename;  // set by code: "Summer", "Winter" or "Free"; empty until a card

  // The loading panel's time before the scene load, and the interstitial's curtain before it.
  static constexpr float kLoadingSeconds = 1.5f;
  static constexpr float kAdCurtainSeconds = 2.0f;

  static void reflect(TypeBuilder<LevelSelection>& t);

  void onStart() override;

  void OnSelectModes(std::string type);
  void OnNext();
  void GenericFunctionLevelSelection(std::string action);
  void OnLevelSelectSummer(int no);
  void OnLevelSelectWinter(int no);
  void OnPlay(int val);
  void OpenUrl(std::string str);

  // The buttons of the levels the saved counts unlock: Summer buttons interactable with their
  // unlocked look and path line, the highest one animated; Winter buttons without their lock.
  // A count of 0 is saved as 1 first; a negative one marks nothing; one above the buttons
  // marks them all. The start does this, and the coin shop after an offer.
  void markSummerButtons();
  void markWinterButtons();

 private:
  Routine LoadingFun(std::string SceneName);
  // The saved count, 0 saved as 1; clamped to `buttons`, or -1 for a negative count.
  int unlockedButtons(const IntKey& key, int buttons, const char* set);
  int summerButtons() const;
  int winterButtons() const;
  void clickSound();
};

}  // namespace cl
