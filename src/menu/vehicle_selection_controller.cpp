/*
 * Runs the garage panel around one index, VehicleID. Next and Previous change the index and swap
 * the models, and UpdateUI then derives the buttons, lock and price from the saved price of that
 * vehicle. A purchase goes from OnBuy's dialog to OnBuyYes, which saves a price of 0 and calls
 * UpdateUI again, so no separate owned flag has to be kept in step. OnPlay stores the choice and
 * hands over to the level selection. Waiting steps run as routines.
 */
#include "menu/vehicle_selection_controller.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_helpers.h"
#include "platform/services/ads_gate.h"
#include "platform/services/analytics_service.h"
#include "platform/store/settings_service.h"
#include "state/game_manager.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"

namespace cl {

void VehicleSelectionController::reflect(TypeBuilder<VehicleSelectionController>& t) {
  using Self = VehicleSelectionController;
  // The names UpdatePrice, UpdateUIWithDelay and ShowInterstitilaWithPanel are bound to the
  // wrappers that call startRoutine, not to the private coroutines of the same names.
  t.field("VehicleName", &Self::VehicleName)
      .field("TotalCoinsText", &Self::TotalCoinsText)
      .field("VehiclePriceText", &Self::VehiclePriceText)
      .field("BuyButton", &Self::BuyButton)
      .field("PlayButton", &Self::PlayButton)
      .field("NotEnough", &Self::NotEnough)
      .field("PriceText", &Self::PriceText)
      .field("MoneyIcon", &Self::MoneyIcon)
      .field("LoadingImg", &Self::LoadingImg)
      .field("BuyDlg", &Self::BuyDlg)
      .field("CoinPanel", &Self::CoinPanel)
      .field("ButtonSoundMusic", &Self::ButtonSoundMusic)
      .field("_AudioSource", &Self::_AudioSource)
      .field("_AudioSourceGP", &Self::_AudioSourceGP)
      .field("Vehicles_List", &Self::Vehicles_List)
      .field("VehicleModels", &Self::VehicleModels)
      .field("VehicleValues", &Self::VehicleValues)
      .field("startIndex", &Self::startIndex)
      .field("LastIndex", &Self::LastIndex)
      .field("VehicleCount", &Self::VehicleCount)
      .field("VehicleID", &Self::VehicleID)
      .field("VehiclesLockImage", &Self::VehiclesLockImage)
      .field("_VehicleSupport", &Self::_VehicleSupport)
      .field("TempPrice", &Self::TempPrice)
      .field("Check", &Self::Check)
      .field("MainMenuPannel", &Self::MainMenuPannel)
      .field("VehicleSelectionPannel", &Self::VehicleSelectionPannel)
      .field("LevelSelectionPannel", &Self::LevelSelectionPannel)
      .method("UpdateUI", &Self::UpdateUI)
      .method("UpdatePrice", &Self::UpdatePriceRoutine)
      .method("UpdateUIWithDelay", &Self::UpdateUIWithDelayRoutine)
      .method("ShowInterstitilaWithPanel", &Self::ShowInterstitilaWithPanelRoutine)
      .method("CheckUnlocked", &Self::CheckUnlocked)
      .method("Next", &Self::Next)
      .method("Previous", &Self::Previous)
      .method("OnBuy", &Self::OnBuy)
      .method("OnBuyYes", &Self::OnBuyYes)
      .method("OnPlay", &Self::OnPlay)
      .method("OnBack", &Self::OnBack)
      .method("ButtonSound", &Self::ButtonSound)
      .method("LoadSound", &Self::LoadSound);
}

void VehicleSelectionController::onCreate() {
  if (!Instance->get()) Instance = Ref<VehicleSelectionController>(this);
}

void VehicleSelectionController::onStart() {
  engine().setTimeScale(1.0f);
  // The coins are loaded before UpdateUI, which writes them to the screen. VehicleCount must be
  // set before Next or Previous can wrap correctly.
  GameManager::Instance(engine())->LoadPoints_Coins();
  VehicleCount = LastIndex - 1;
  UpdateUI();
  UpdateUIWithDelayRoutine();
  PrefLastIndex = LastIndex;
  CheckUnlocked();
}

void VehicleSelectionController::onUpdate() {
  // Other code can set Check after changing the coins. The text is then rewritten once and the
  // flag cleared, which avoids setting it every frame.
  if (!Check) return;
  if (Text* coins = TotalCoinsText.get())
    coins->setText(std::to_string(GameManager::Instance(engine())->Coins()));
  Check = false;
}

Vehicle* VehicleSelectionController::vehicle(int index) {
  if (index < 0 || index >= static_cast<int>(Vehicles_List.size())) return nullptr;
  return &Vehicles_List[static_cast<std::size_t>(index)];
}

void VehicleSelectionController::clickSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ButtonSound();
}

// Starts from the look of an owned vehicle and adds the price, lock and buy button only when the
// saved price is above 0. Resetting everything first means that nothing from the previously shown
// vehicle remains, whichever exit is taken.
void VehicleSelectionController::UpdateUI() {
  if (Text* coins = TotalCoinsText.get())
    coins->setText(std::to_string(GameManager::Instance(engine())->Coins()));
  show(VehiclesLockImage, false);
  if (Text* price = VehiclePriceText.get()) price->object().setActive(false);
  show(BuyButton, false);
  show(BuyDlg, false);
  show(PlayButton, true);
  Vehicle* v = vehicle(VehicleID);
  if (!v) {
    log().error("VehicleSelectionController: VehicleID " + std::to_string(VehicleID) +
                " is not a vehicle of the garage (" + std::to_string(Vehicles_List.size()) + ")");
    show(PlayButton, false);  // nothing to drive
    return;
  }
  const int price = v->VehiclePrice(settings(engine()));
  if (Vehicle::owned(price)) return;
  if (Text* text = VehiclePriceText.get()) text->object().setActive(true);
  startRoutine(UpdatePrice(price));
  show(BuyButton, true);
  show(VehiclesLockImage, true);
  show(PlayButton, false);
}

// Adds 100 to the shown figure per frame, each step starting the next one as a new routine. A
// price of 1000 runs through 100, 200 and so on up to 1000 in ten steps. The eleventh finds
// TempPrice no longer below the price and resets it to 0, so that the next count-up begins from
// the bottom.
Routine VehicleSelectionController::UpdatePrice(int price) {
  const bool below = TempPrice < price;
  co_await waitEndOfFrame();
  if (below) {
    TempPrice += 100;
    if (Text* text = VehiclePriceText.get()) text->setText(std::to_string(TempPrice));
    startRoutine(UpdatePrice(price));
  } else {
    TempPrice = 0;
  }
}

Routine VehicleSelectionController::UpdateUIWithDelay() {
  co_await waitSeconds(2.0f);
  UpdateUI();
}

void VehicleSelectionController::CheckUnlocked() {
  SettingsStore& store = settings(engine());
  // Copies each price to a second key formed from the list position i, whereas the price itself is
  // saved under the vehicle's ID. Positions beyond the list are skipped, as vehicle returns null
  // for them.
  for (int i = 0; i < LastIndex; ++i)
    if (Vehicle* v = vehicle(i)) store.setInt(keys::vehicleKey(i), v->VehiclePrice(store));
}

void VehicleSelectionController::showModelAndStats(int index, bool shown) {
  // Models and stats are matched to vehicles by child order alone, so the children under both
  // parents must stand in the same order as Vehicles_List.
  if (Transform* model = childOf(VehicleModels, index)) {
    model->object().setActive(shown);
    if (shown) model->setPosition(kStandPosition);
  }
  if (Transform* stats = childOf(VehicleValues, index)) stats->object().setActive(shown);
}

void VehicleSelectionController::Next() {
  const int previous = VehicleID;
  // VehicleCount is the highest index, not the number of vehicles. With LastIndex 5 it is 4, so
  // Next goes from 4 to 0 and Previous from 0 to 4.
  VehicleID = VehicleID < VehicleCount ? VehicleID + 1 : 0;
  // Hiding comes before showing because with a single vehicle both indices are equal, and the
  // reverse order would leave nothing visible.
  showModelAndStats(previous, false);
  showModelAndStats(VehicleID, true);
  UpdateUI();
  clickSound();
}

void VehicleSelectionController::Previous() {
  const int previous = VehicleID;
  VehicleID = VehicleID != 0 ? VehicleID - 1 : VehicleCount;
  showModelAndStats(previous, false);
  showModelAndStats(VehicleID, true);
  UpdateUI();
  clickSound();
}

void VehicleSelectionController::OnBuy() {
  show(BuyDlg, true);
  clickSound();
}

void VehicleSelectionController::OnBuyYes() {
  GameManager* holder = GameManager::Instance(engine());
  SettingsStore& store = settings(engine());
  const int coins = holder->Coins();
  Vehicle* v = vehicle(VehicleID);
  const int price = v ? v->VehiclePrice(store) : 0;
  if (!v || Vehicle::owned(price)) {
    // Nothing to pay for: an owned vehicle (a price of 0 or less) must not pay coins back.
    UpdateUI();
  } else if (price < coins) {
    // With 1500 coins and a price of 1000, 500 coins remain and the saved price becomes 0.
    // UpdateUI must follow the save, as it reads the price back to decide that the vehicle is
    // owned and closes the dialog.
    holder->Coins(coins - price);
    v->VehiclePrice(store, 0);
    UpdateUI();
  } else {
    show(CoinPanel, true);
  }
  // Runs after the purchase so that the second set of keys picks up the new price of 0.
  CheckUnlocked();
  clickSound();
}

// Saves the list index for the play scene. An index outside the list is logged and not saved, but
// the change of panels goes ahead all the same.
void VehicleSelectionController::OnPlay() {
  if (vehicle(VehicleID))
    write(settings(engine()), keys::kVehicleNumber, VehicleID);
  else
    log().error("VehicleSelectionController.OnPlay: VehicleID " + std::to_string(VehicleID) +
                " is not a vehicle of the garage; VehicleNumber is left as it is");
  show(MainMenuPannel, false);
  ShowInterstitilaWithPanelRoutine();
  clickSound();
  // To the analytics service only, not to the engine's analytics.
  if (AnalyticsService* service = AnalyticsService::of(engine()); service && service->available())
    service->sendEvent("Go_To_Mode_Selection");
}

Routine VehicleSelectionController::ShowInterstitilaWithPanel() {
  // Without an ads controller the routine never waits, and the panels change straight away.
  if (AdsGate* ads = AdsGate::of(engine()); ads && ads->controllerExists()) {
    ads->showLoadingScreen();
    co_await waitRealSeconds(2.0f);
    // The ads side may have gone while the curtain was up; then the garage goes on without it.
    if (AdsGate* still = AdsGate::of(engine()); still && still->controllerExists())
      still->ShowInterstitial();
  }
  show(LevelSelectionPannel, true);
  show(VehicleSelectionPannel, false);
}

void VehicleSelectionController::OnBack() {
  show(MainMenuPannel, true);
  show(VehicleSelectionPannel, false);
  clickSound();
}

void VehicleSelectionController::ButtonSound() {
  if (AudioSource* source = _AudioSource.get()) source->playOneShot(ButtonSoundMusic);
}

// Copies the volume once per call, so a later change of the setting reaches this source only
// through another call.
void VehicleSelectionController::LoadSound() {
  if (AudioSource* source = _AudioSourceGP.get())
    source->volume = GameManager::Instance(engine())->Volume();
}

}  // namespace cl
