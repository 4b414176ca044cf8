/*
 * Answers the menu's buttons, keeps the coin balance on screen and sells the shop's offers. Button
 * actions arrive as text and switch panels, sound, links or rewards. The balance lives in the
 * settings store: a payment or purchase writes it there first, then reloadBalance has the
 * GameManager load it and showBalance puts the figure into the coin texts. A purchase also changes
 * the garage's vehicles or the unlocked counts, and after a level offer the level page marks its
 * buttons again.
 */
#include "menu/main_menu_controller.h"

#include "menu/level_selection.h"
#include "menu/vehicle_selection_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_helpers.h"
#include "platform/services/ads_gate.h"
#include "platform/services/analytics_service.h"
#include "platform/services/application_services.h"
#include "platform/services/os_bridge.h"
#include "platform/store/settings_service.h"
#include "play/analytics.h"
#include "state/game_manager.h"
#include "state/level_rules.h"
#include "state/saved_keys.h"
#include "state/sound_manager.h"
#include "state/store_page.h"

namespace cl {

void MainMenuController::reflect(TypeBuilder<MainMenuController>& t) {
  using Self = MainMenuController;
  t.field("Loading", &Self::Loading)
      .field("MenuPanel", &Self::MenuPanel)
      .field("PPanel", &Self::PPanel)
      .field("LevelSelectionPanel", &Self::LevelSelectionPanel)
      .field("QuitPanel", &Self::QuitPanel)
      .field("StorePanel", &Self::StorePanel)
      .field("ShopPanel", &Self::ShopPanel)
      .field("NotEnoughCoins", &Self::NotEnoughCoins)
      .field("congratsPanel", &Self::congratsPanel)
      .field("confermationForTrucks", &Self::confermationForTrucks)
      .field("confermationForLevels", &Self::confermationForLevels)
      .field("WatchVideoPannel", &Self::WatchVideoPannel)
      .field("VideoNotAvailablePannel", &Self::VideoNotAvailablePannel)
      .field("RewardCongratsPannel", &Self::RewardCongratsPannel)
      .field("SeetingPanel", &Self::SeetingPanel)
      .field("DailyRewardsPanel", &Self::DailyRewardsPanel)
      .field("VS", &Self::VS)
      .field("LS", &Self::LS)
      .field("SoundOnButton", &Self::SoundOnButton)
      .field("SoundOFFButton", &Self::SoundOFFButton)
      .field("DailyRewardButton", &Self::DailyRewardButton)
      .field("DailyRewardBg", &Self::DailyRewardBg)
      .field("CoinsText", &Self::CoinsText)
      .field("TestText", &Self::TestText)
      .field("Garageobj", &Self::Garageobj)
      .field("shopCoinsText", &Self::shopCoinsText)
      .method("GenericFunctionMainMenu", &Self::GenericFunctionMainMenu)
      .method("CoinAddScore", &Self::CoinAddScore)
      .method("LoadCoins", &Self::LoadCoins)
      .method("SetGamePlaySound", &Self::SetGamePlaySound)
      .method("oof", &Self::oof)
      .method("OPENURL", &Self::OPENURL)
      .method("UnlockShopsThings", &Self::UnlockShopsThings)
      .method("UnlockLevels", &Self::UnlockLevels);
}

// The first live controller keeps the slot. A later one leaves Instance untouched and destroys its
// whole object, including the other components on it.
void MainMenuController::onCreate() {
  if (MainMenuController* live = Instance->get(); live && live != this) {
    engine().destroy(&object());
    return;
  }
  Instance = Ref<MainMenuController>(this);
}

void MainMenuController::onStart() {
  show(Garageobj, true);
  engine().setTimeScale(1.0f);
  show(MenuPanel, true);
  show(LevelSelectionPanel, false);
  show(QuitPanel, false);
  show(StorePanel, false);
  LoadCoins();
  ApplicationServices::of(engine()).setScreenNeverSleeps(true);
  sendAnalyticsEvent(engine(), "Game_Started");
}

// The holder loads the saved coins before its figure is read; without that it could return the
// balance from before the last write.
int MainMenuController::reloadBalance() {
  GameManager* holder = GameManager::Instance(engine());
  holder->LoadPoints_Coins();
  return holder->Coins();
}

void MainMenuController::LoadCoins() {
  const std::string coins = std::to_string(reloadBalance());
  if (Text* text = CoinsText.get()) text->setText(coins);
  if (Text* text = shopCoinsText.get()) text->setText(coins);
}

// Covers the garage's text too, which LoadCoins leaves alone, so an open garage does not keep the
// old balance after a payment or purchase.
void MainMenuController::showBalance(int coins) {
  const std::string figure = std::to_string(coins);
  if (Text* text = CoinsText.get()) text->setText(figure);
  if (Text* text = shopCoinsText.get()) text->setText(figure);
  if (VehicleSelectionController* garage = VS.get())
    if (Text* text = garage->TotalCoinsText.get()) text->setText(figure);
}

// Adds to the saved figure, not to the one the holder has in memory: with 500 saved, an amount of
// 200 writes 700 and shows 700. The write has to come before the reload, or the texts would still
// show 500.
void MainMenuController::addCoins(int amount) {
  SettingsStore& s = settings(engine());
  write(s, keys::kGameCoins, read(s, keys::kGameCoins) + amount);
  showBalance(reloadBalance());
}

void MainMenuController::CoinAddScore(int val) {
  addCoins(val);
}

void MainMenuController::soundOn() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  sound->StartGamePlaySound();
  if (AudioSource* music = sound->Music_Audio_Source.get()) music->setEnabled(true);
}

void MainMenuController::soundOff() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopGamePlaySound();
}

// The saved flag is 0 for sound on and 1 for sound off. Another value changes neither the buttons
// nor the sound. The flag is only read here; the SoundOn and SoundOff actions write it.
void MainMenuController::SetGamePlaySound() {
  const int saved = read(settings(engine()), keys::kSound);
  if (saved == 0) {
    show(SoundOnButton, true);
    show(SoundOFFButton, false);
    soundOn();
  } else if (saved == 1) {
    show(SoundOnButton, false);
    show(SoundOFFButton, true);
    soundOff();
  }
}

// Opens the same panel as the VehicleSelection action, but without the interstitial, the analytics
// event and the click sound, and hides Loading as well.
void MainMenuController::oof() {
  show(MenuPanel, false);
  show(StorePanel, true);
  show(Loading, false);
}

void MainMenuController::OPENURL(std::string U) {
  openLink(U, "MainMenuController.OPENURL");
}

// Shared by OPENURL and the two store links, so a failed link gives the same toast wherever it was
// tapped.
void MainMenuController::openLink(std::string_view url, std::string_view who) {
  // The log says why; the player is told that nothing opened.
  if (!ApplicationServices::of(engine()).openUrl(url, who))
    OsBridge::of(engine()).showToast(kLinkFailedToast);
}

// Runs the branch whose text matches exactly, case included, then plays the click sound whichever
// branch ran. Similar texts do different things: "DailyRewards" opens a panel, while "DailyReward"
// pays coins. A misspelt action is not reported; it falls to the last branch and closes panels.
void MainMenuController::GenericFunctionMainMenu(std::string action) {
  Engine& e = engine();
  SettingsStore& s = settings(e);
  if (action == "VehicleSelection") {
    // The garage opens at once; the campaign interstitial, if any, comes over it.
    if (AdsGate* ads = AdsGate::of(e); ads && ads->controllerExists())
      ads->ShowInterstitialCampaignWithLoading();
    sendAnalyticsEvent(e, "SelectVehiclePanels");
    show(StorePanel, true);
    show(MenuPanel, false);
  } else if (action == "LevelSelection") {
    show(LevelSelectionPanel, true);
    sendAnalyticsEvent(e, "LevelSelectionPanel");
    show(MenuPanel, false);
  } else if (action == "MoreGame") {
    sendAnalyticsEvent(e, "MoreGameLink");
    openLink(developerPageUrl(), "MainMenuController");
  } else if (action == "Rateus") {
    sendAnalyticsEvent(e, "RateUsLink");
    openLink(storePageUrl(), "MainMenuController");
  } else if (action == "Exit") {
    show(QuitPanel, true);
    sendAnalyticsEvent(e, "Exit_Panel Open");
  } else if (action == "ExitYes") {
    sendAnalyticsEvent(e, "ExitYes");
    e.quit();
  } else if (action == "ExitNo") {
    sendAnalyticsEvent(e, "ExitNo");
    show(QuitPanel, false);
  } else if (action == "SoundOn") {
    show(SoundOFFButton, false);
    show(SoundOnButton, true);
    write(s, keys::kSound, 0);
    soundOn();
  } else if (action == "SoundOff") {
    show(SoundOFFButton, true);
    show(SoundOnButton, false);
    write(s, keys::kSound, 1);
    soundOff();
  } else if (action == "PP") {
    sendAnalyticsEvent(e, "PrivacyPolicy");
    show(PPanel, false);
    write(s, keys::kPP, keys::kPPWritten);
  } else if (action == "Shop") {
    sendAnalyticsEvent(e, "ShopPanel");
    show(ShopPanel, true);
  } else if (action == "Settings") {
    sendAnalyticsEvent(e, "SettingPanle");
    show(SeetingPanel, true);
  } else if (action == "SettingsOff") {
    show(SeetingPanel, false);
  } else if (action == "DailyRewards") {
    sendAnalyticsEvent(e, "DailyRewards");
    show(DailyRewardsPanel, true);
  } else if (action == "DailyRewardsOff") {
    show(DailyRewardsPanel, false);
  } else if (action == "ConformTruck") {
    show(NotEnoughCoins, false);
    show(confermationForTrucks, true);
  } else if (action == "ConformLevels") {
    show(NotEnoughCoins, false);
    show(confermationForLevels, true);
  } else if (action == "WatchVideo") {
    addCoins(kVideoReward);
    sendAnalyticsEvent(e, "WatchVideoReward");
  } else if (action == "DailyReward") {
    // Records the claim, pays 200 coins and disables the button so that another tap on it does not
    // pay again. The DailyReward component and its streak are not involved.
    write(s, keys::kDailyReward, keys::kDailyRewardWritten);
    addCoins(kDailyReward);
    if (Button* button = DailyRewardButton.get()) button->interactable = false;
    if (Image* bg = DailyRewardBg.get()) bg->setEnabled(false);
    show(RewardCongratsPannel, true);
  } else {
    // Any other text closes; the main buttons are not shown again.
    show(LevelSelectionPanel, false);
    show(QuitPanel, false);
    show(StorePanel, false);
    show(ShopPanel, false);
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->ButtonSound();
}

// ---- the coin shop ---------------------------------------------------------------------------

namespace {

// An offer of the shop: its price, the garage vehicles it makes owned (list indexes
// firstVehicle .. firstVehicle + vehicles - 1) and the unlocked counts it raises each set to.
struct ShopOffer {
  // The number passed to UnlockShopsThings. Offers are found by this value, so the order of the
  // rows does not matter.
  int val;
  int price;
  int firstVehicle;
  int vehicles;
  // A target for the saved count, not an amount to add; 0 leaves the set alone. The same holds for
  // winter.
  int summer;
  int winter;
};

// Offer 3's block of levels in each set.
constexpr int kLevelBlock = 10;

// Offer 2 costs 10000 and covers vehicles 2 and 3; offer 5 costs 18000 and covers 0 to 3, the
// vehicles of offers 1 and 2 together. Keep val unique, since the lookup takes the last match.
constexpr ShopOffer kShopOffers[] = {
    {1, 5000, 0, 2, 0, 0},
    {2, 10000, 2, 2, 0, 0},
    {3, 10000, 0, 0, kLevelBlock, kLevelBlock},
    {4, 20000, 0, 0, 0, level_rules::kWinterLevels},
    {5, 18000, 0, 4, 0, 0},
    {6, 30000, 0, 0, level_rules::kSummerLevels, level_rules::kWinterLevels},
};

}  // namespace

// An unknown number finds no offer, so only the balance is refreshed and the click played.
// Otherwise the price is taken first and the goods follow: with 12000 coins, offer 3 leaves 2000
// and raises each set's count to at least 10. With 9999 coins nothing is bought and the
// NotEnoughCoins panel shows.
void MainMenuController::UnlockShopsThings(int Val) {
  SettingsStore& s = settings(engine());
  const ShopOffer* offer = nullptr;
  for (const ShopOffer& o : kShopOffers)
    if (o.val == Val) offer = &o;
  // A balance equal to the price buys the offer.
  if (offer && read(s, keys::kGameCoins) < offer->price) {
    show(NotEnoughCoins, true);
  } else if (offer) {
    write(s, keys::kGameCoins, read(s, keys::kGameCoins) - offer->price);
    show(congratsPanel, true);
    if (offer->vehicles > 0) {
      if (VehicleSelectionController* garage = VS.get()) {
        // Offer 2 runs over indexes 2 and 3. Ownership is granted by setting the vehicle's price
        // to 0, and an index for which the garage returns no vehicle is skipped.
        for (int i = offer->firstVehicle; i < offer->firstVehicle + offer->vehicles; ++i)
          if (Vehicle* v = garage->vehicle(i)) v->VehiclePrice(s, 0);
        // The garage shows what was bought the next time it opens, whichever bus it shows.
        garage->UpdateUI();
      } else {
        log().error("MainMenuController.UnlockShopsThings: no garage (VS); offer " +
                    std::to_string(Val) + " was paid but owns no vehicle");
      }
    }
    // Counts are raised, never lowered: levels already open stay open.
    if (offer->summer > 0) unlockAtLeast(keys::kUnlockLevelsSummer, offer->summer, 0);
    // The last argument must name the same set as the key, 0 with Summer and 1 with Winter; a
    // mismatch would raise one count and mark the other page.
    if (offer->winter > 0) unlockAtLeast(keys::kUnlockLevelsWinter, offer->winter, 1);
  }
  showBalance(reloadBalance());
  if (SoundManager* sound = SoundManager::Instance()) sound->ButtonSound();
}

// With a count of 10, a saved 4 becomes 10 and a saved 14 stays. The page is refreshed either way,
// and only after the write, because marking reads the saved count.
void MainMenuController::unlockAtLeast(const IntKey& key, int count, int act) {
  SettingsStore& s = settings(engine());
  if (read(s, key) < count) write(s, key, count);
  UnlockLevels(act);
}

// Raises no count itself: it sends the event and has the level page mark its buttons from what is
// already saved. An act other than 0 or 1 does nothing. Without a page in LS only the event goes
// out.
void MainMenuController::UnlockLevels(int act) {
  LevelSelection* selection = LS.get();
  if (act == 1) {
    // To the analytics service only, not to the engine's analytics.
    if (AnalyticsService* service = AnalyticsService::of(engine()); service && service->available())
      service->sendEvent("UnLockLevelWinter");
    if (selection) selection->markWinterButtons();
  } else if (act == 0) {
    sendAnalyticsEvent(engine(), "UnLockLevelSummer");
    // The open page marks its buttons by the same rule as the page's start.
    if (selection) selection->markSummerButtons();
  }
}

}  // namespace cl
