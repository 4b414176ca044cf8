#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cl {

class LevelSelection;
class VehicleSelectionController;
struct IntKey;

// The menu scene's hub: sets the scene up on start, shows the coin balance and dispatches the
// menu's buttons through GenericFunctionMainMenu(action), whose text names the button. Panels
// are shown and hidden by their active flag; overlays (settings, daily rewards, quit, privacy
// notice, reward congratulation, the coin shop) go over the main buttons without hiding them.
class MainMenuController : public Behaviour {
 public:
  // The live menu controller; a second one destroys its own object on creation.
  static inline ClassValue<Ref<MainMenuController>> Instance{};

  Ref<SceneObject> Loading;
  Ref<SceneObject> MenuPanel;
  Ref<SceneObject> PPanel;
  Ref<SceneObject> LevelSelectionPanel;
  Ref<SceneObject> QuitPanel;
  Ref<SceneObject> StorePanel;
  Ref<SceneObject> ShopPanel;
  Ref<SceneObject> NotEnoughCoins;
  Ref<SceneObject> congratsPanel;
  Ref<SceneObject> confermationForTrucks;
  Ref<SceneObject> confermationForLevels;
  Ref<SceneObject> WatchVideoPannel;         // not used by the code
  Ref<SceneObject> VideoNotAvailablePannel;  // not used by the code
  Ref<SceneObject> RewardCongratsPannel;
  Ref<SceneObject> SeetingPanel;
  Ref<SceneObject> DailyRewardsPanel;
  Ref<VehicleSelectionController> VS;
  Ref<LevelSelection> LS;  // not used by the operations here
  Ref<SceneObject> SoundOnButton;
  Ref<SceneObject> SoundOFFButton;
  Ref<Button> DailyRewardButton;
  Ref<Image> DailyRewardBg;
  Ref<Text> CoinsText;
  Ref<Text> TestText;  // not used by the code
  Ref<SceneObject> Garageobj;
  // The coin shop's own balance, refreshed with the other two coin texts.
  Ref<Text> shopCoinsText;

  // Coins paid by the rewarded video and by the one-tap daily reward.
  static constexpr int kVideoReward = 200;
  static constexpr int kDailyReward = 200;
  static constexpr const char* kLinkFailedToast = "The page could not be opened";

  static void reflect(TypeBuilder<MainMenuController>& t);

  void onCreate() override;
  void onStart() override;

  void GenericFunctionMainMenu(std::string action);
  void CoinAddScore(int val);
  void LoadCoins();
  void SetGamePlaySound();
  void oof();
  void OPENURL(std::string U);

  // The coin shop: carries out offer `Val` (1 to 6) when the balance covers its price, and
  // refreshes a level page after a level offer (`act` 0 Summer, 1 Winter).
  void UnlockShopsThings(int Val);
  void UnlockLevels(int act);

 private:
  // Adds to "Game_Coins", reloads the holder and writes the balance into the coin texts.
  void addCoins(int amount);
  int reloadBalance();
  void showBalance(int coins);
  // Raises a saved unlocked count to at least `count` and refreshes its page.
  void unlockAtLeast(const IntKey& key, int count, int act);
  void soundOn();
  void soundOff();
  void openLink(std::string_view url, std::string_view who);
};

}  // namespace cl
