#include "menu/level_selection.h"

#include "platform/engine/reflection.h"

namespace cl {

void LevelSelection::reflect(TypeBuilder<LevelSelection>& t) {
  using Self = LevelSelection;
  t.field("MainMenuPannel", &Self::MainMenuPannel)
      .field("VehicleSelectionPannel", &Self::VehicleSelectionPannel)
      .field("LevelSelectionPannel", &Self::LevelSelectionPannel)
      .field("ModeSelection", &Self::ModeSelection)
      .field("SummerLevelsPannel", &Self::SummerLevelsPannel)
      .field("SummerLevelsContant", &Self::SummerLevelsContant)
      .field("WinterLevelsPannel", &Self::WinterLevelsPannel)
      .field("Loading", &Self::Loading)
      .field("lastnoSummer", &Self::lastnoSummer)
      .field("lastnoWinter", &Self::lastnoWinter)
      .field("LevelSlider", &Self::LevelSlider)
      .field("loading_Panel", &Self::loading_Panel)
      .field("levelsCompletLineSprite", &Self::levelsCompletLineSprite)
      .field("newtouchcontroll", &Self::newtouchcontroll)
      .field("oldtouchcontroll", &Self::oldtouchcontroll)
      .field("newstreecontroll", &Self::newstreecontroll)
      .field("oldstreecontroll", &Self::oldstreecontroll)
      .field("modename", &Self::modename);
}

}  // namespace cl
