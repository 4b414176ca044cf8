#pragma once

#include <vector>

#include "menu/vehicle.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/text.h"

namespace cl {

// The garage panel: browse the vehicles one at a time, see a locked one's price count up or
// that it is owned, buy it with coins, and pick an owned one for the play scene. Ownership
// lives only in the saved prices ("_VehicleType" + ID, 0 or less owned).
class VehicleSelectionController : public Behaviour {
 public:
  // The first controller that woke up; later ones do not replace it.
  static inline ClassValue<Ref<VehicleSelectionController>> Instance{};
  static inline ClassValue<int> PrefLastIndex{0};

  Ref<Text> VehicleName;  // not used by the code
  Ref<Text> TotalCoinsText;
  Ref<Text> VehiclePriceText;
  Ref<SceneObject> BuyButton;
  Ref<SceneObject> PlayButton;
  Ref<SceneObject> NotEnough;   // not used by the code
  Ref<SceneObject> PriceText;   // not used by the code
  Ref<SceneObject> MoneyIcon;   // not used by the code
  Ref<SceneObject> LoadingImg;  // not used by the code
  Ref<SceneObject> BuyDlg;
  Ref<SceneObject> CoinPanel;
  AssetRef<AudioClip> ButtonSoundMusic;
  Ref<AudioSource> _AudioSource;
  Ref<AudioSource> _AudioSourceGP;
  std::vector<Vehicle> Vehicles_List;
  TransformRef VehicleModels;  // child i: the model of vehicle i
  TransformRef VehicleValues;  // child i: the stats panel of vehicle i
  int startIndex = 0;          // not used by the code
  int LastIndex = 0;           // number of vehicles
  int VehicleCount = 0;        // set by code: LastIndex - 1
  int VehicleID = 0;           // the vehicle shown
  Ref<SceneObject> VehiclesLockImage;
  Vehicle _VehicleSupport;  // not used by the code
  int TempPrice = 0;        // set by code: the running figure of the count-up
  bool Check = false;       // refresh the coin text on the next frame
  Ref<SceneObject> MainMenuPannel;
  Ref<SceneObject> VehicleSelectionPannel;
  Ref<SceneObject> LevelSelectionPannel;

  // Where the shown model stands.
  static constexpr Vec3 kStandPosition{0.0f, 3.0f, 0.0f};

  static void reflect(TypeBuilder<VehicleSelectionController>& t);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void UpdateUI();
  // The waiting routines, started by their operations from data or the console.
  void UpdatePriceRoutine(int price) { startRoutine(UpdatePrice(price)); }
  void UpdateUIWithDelayRoutine() { startRoutine(UpdateUIWithDelay()); }
  void ShowInterstitilaWithPanelRoutine() { startRoutine(ShowInterstitilaWithPanel()); }
  void CheckUnlocked();
  void Next();
  void Previous();
  void OnBuy();
  void OnBuyYes();
  void OnPlay();
  void OnBack();
  void ButtonSound();
  void LoadSound();
  // The record of vehicle `index`; none outside the list.
  Vehicle* vehicle(int index);

 private:
  Routine UpdatePrice(int price);
  Routine UpdateUIWithDelay();
  Routine ShowInterstitilaWithPanel();

  void showModelAndStats(int index, bool shown);
  void clickSound();
};

}  // namespace cl
