/*
 * Checks the shop's offers through the menu controller and through button clicks. Every case
 * starts a run from chosen saved values, buys or tries to buy, and then compares the store, the
 * panels and the coin texts with what the offer promises. The first test goes through prices and
 * results as a table. The second looks at pages that were already marked before the purchase, and
 * at which analytics sink receives which event.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include "menu/level_selection.h"
#include "menu/main_menu_controller.h"
#include "menu/vehicle_selection_controller.h"
#include "menu_fixture.h"
#include "platform/packages/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "services/firebase_handler.h"

namespace cl {
namespace {

constexpr const char* kCongrats = "/Canvas/ShopPanel/congratsPanel";
constexpr const char* kNotEnough = "/Canvas/ShopPanel/NotEnoughCoins";
// The summer level cards lie under a list's content object, the winter ones directly under their
// panel, so the two paths are built differently.
constexpr const char* kContent = "/Canvas/LevelSelectionPanel/SummerLevelsPannel/List/Content";
constexpr const char* kWinter = "/Canvas/LevelSelectionPanel/WinterLevelsPannel";

class CoinShopTest : public test::MenuTest {
 protected:
  // A run with `coins`, the unlocked counts and every bus at its list price but the first.
  void start(int coins, int summer = 1, int winter = 1) {
    Saved saved = {
        {"Game_Coins", coins}, {"UnlockLevelsSummer", summer}, {"UnlockLevelsWinter", winter}};
    for (int i = 0; i < 4; ++i)
      saved.push_back({"_VehicleType" + std::to_string(i), kListPrices[i]});
    newRun(saved);
  }
  // Indexed by bus. A saved price of 0 means owned, which is why bus 0 starts as the player's.
  static constexpr int kListPrices[] = {0, 1500, 3000, 5000};
  MainMenuController& menu() { return *MainMenuController::Instance->get(); }
  // A missing key reads as -99, which no expectation uses; a default of 0 would pass for an owned
  // bus.
  int saved(const std::string& key) { return store().getInt(key, -99); }
  std::string textAt(const std::string& path) { return component<Text>(path).text; }
  bool has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_F(CoinShopTest, EachOfferIsBoughtWithEnoughCoinsAndDoesWhatItSays) {
  struct Case {
    int val, balance;
    bool bought;
    std::vector<int> owned;  // garage vehicles owned afterwards
    int summer, winter;      // unlocked counts afterwards (saved before: 14 and 4)
  };
  const std::vector<int> none;
  const Case cases[] = {
      {1, 5000, true, {0, 1}, 14, 4},   // exactly the price: bought, 0 left
      {1, 4999, false, none, 14, 4},    //
      {2, 10000, true, {2, 3}, 14, 4},  //
      {2, 9999, false, none, 14, 4},
      {3, 10000, true, none, 14, 10},  // raised to 10 each, never lowered
      {3, 9999, false, none, 14, 4},
      {4, 20000, true, none, 14, 15},
      {4, 19999, false, none, 14, 4},
      {5, 18000, true, {0, 1, 2, 3}, 14, 4},
      {5, 17999, false, none, 14, 4},
      {6, 30000, true, none, 20, 15},  // every level of both sets
      {6, 29999, false, none, 14, 4},
      {0, 50000, false, none, 14, 4},  // no offer: the texts only
      {7, 50000, false, none, 14, 4},
  };
  // Indexed by offer number. The zeros at both ends belong to 0 and 7, which are no offers.
  const int prices[] = {0, 5000, 10000, 10000, 20000, 18000, 30000, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE("offer " + std::to_string(c.val) + " with " + std::to_string(c.balance));
    start(c.balance, 14, 4);
    menu().GenericFunctionMainMenu("Shop");
    // Counted after the shop is opened, so that only the purchase call's own click is measured.
    // One click is expected even for a refusal or an unknown offer.
    const int clicked = clicks();
    menu().UnlockShopsThings(c.val);
    EXPECT_EQ(clicks(), clicked + 1);
    // An unknown offer shows neither panel, while a real one shows exactly one of the two.
    const bool offer = c.val >= 1 && c.val <= 6;
    // Offer 1 with 5000 coins leaves 5000 - 5000 = 0; with 4999 the balance stays 4999.
    const int left = c.bought ? c.balance - prices[c.val] : c.balance;
    EXPECT_EQ(saved("Game_Coins"), left);
    EXPECT_EQ(shown(kCongrats), c.bought);
    EXPECT_EQ(shown(kNotEnough), offer && !c.bought);
    for (const char* text :
         {"/Canvas/MenuPanel/Coins/CoinsText", "/Canvas/ShopPanel/Box/Coins/CoinsText",
          "/Canvas/StorePanel/TopBar/Coins/CoinsText"})
      EXPECT_EQ(textAt(text), std::to_string(left)) << text;
    for (int i = 0; i < 4; ++i) {
      const bool owned = std::find(c.owned.begin(), c.owned.end(), i) != c.owned.end();
      // Offer 2 lists only buses 2 and 3 as owned, yet bus 0 still passes: its list price is 0 as
      // well. Bus 1 must keep 1500.
      EXPECT_EQ(saved("_VehicleType" + std::to_string(i)), owned ? 0 : kListPrices[i]) << i;
    }
    EXPECT_EQ(saved("UnlockLevelsSummer"), c.summer);
    EXPECT_EQ(saved("UnlockLevelsWinter"), c.winter);
  }
}

// A bought bus shows as owned in the garage at once, whichever offer bought it; a level offer
// marks the open level pages by the pages' own rule.
TEST_F(CoinShopTest, OffersRefreshTheGarageAndTheOpenLevelPagesAtOnce) {
  // Both offers include bus 1, the one left on display below, and 20000 coins cover either price.
  for (int val : {1, 5}) {
    SCOPED_TRACE(val);
    start(20000);
    ASSERT_EQ(cmd("click /Canvas/MenuPanel/Garage")["ok"], true);
    step();
    VehicleSelectionController& garage = *VehicleSelectionController::Instance->get();
    garage.Next();  // Metro Liner, for sale
    ASSERT_TRUE(shown("/Canvas/StorePanel/Lock"));
    garage.OnBack();
    menu().UnlockShopsThings(val);
    // The garage was left before the purchase, so the objects' own active flags are read here
    // instead of shown().
    EXPECT_FALSE(at("/Canvas/StorePanel/Lock").activeSelf());
    EXPECT_TRUE(at("/Canvas/StorePanel/Bottom/Play").activeSelf());
  }

  // Exactly the price of offer 3, with both counts below 10 so that both sets have levels to open.
  start(10000, 3, 2);
  ASSERT_EQ(cmd("click /Canvas/MenuPanel/Play")["ok"], true);
  step();  // the pages are marked for 3 and 2
  menu().GenericFunctionMainMenu("Back");
  menu().GenericFunctionMainMenu("Shop");
  // The services chain finishes on a worker's time: the purchase waits for the dependency
  // check, so that both sinks are asked.
  auto enabled = [] {
    // Counts as not enabled while there is no handler yet.
    FirebaseHandler* facade = FirebaseHandler::instance->get();
    return facade && facade->isFirebaseEnabled;
  };
  // At most 600 rounds of 5 ms, about three seconds of sleep: the sleep gives the worker real time
  // and step() lets the engine take up its result.
  for (int frame = 0; frame < 600 && !enabled(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    step();
  }
  ASSERT_TRUE(enabled());
  // Marks the end of the event list before the purchase, so that earlier events are cut off below.
  const auto engineBefore = events().size();
  // This click only opens the confirmation, with the box of the chosen offer alone; the coins are
  // spent on its Yes.
  ASSERT_EQ(cmd("click /Canvas/ShopPanel/Box/Offer3")["ok"], true);
  EXPECT_TRUE(shown("/Canvas/ShopPanel/confermationForLevels/Box/Offer3"));
  EXPECT_FALSE(shown("/Canvas/ShopPanel/confermationForLevels/Box/Offer4"));
  ASSERT_EQ(cmd("click /Canvas/ShopPanel/confermationForLevels/Box/Offer3/Yes")["ok"], true);
  EXPECT_FALSE(shown("/Canvas/ShopPanel/confermationForLevels"));
  EXPECT_TRUE(shown(kCongrats));
  for (int level = 1; level <= 10; ++level) {
    SceneObject& summer = at(std::string(kContent) + "/Level" + std::to_string(level));
    EXPECT_TRUE(summer.getComponent<Button>()->interactable) << level;
    // Only the newest open level is animated. The mark has to move from level 3 to level 10
    // without the page being opened again.
    EXPECT_EQ(summer.getComponent<TweenAnimation>()->autoPlay, level == 10) << level;
    EXPECT_FALSE(
        at(std::string(kWinter) + "/Level" + std::to_string(level) + "/Lock").activeSelf());
  }
  // Level 11 is the first one past the new count and must stay closed in both sets.
  EXPECT_FALSE(at(std::string(kContent) + "/Level11").getComponent<Button>()->interactable);
  EXPECT_TRUE(at(std::string(kWinter) + "/Level11/Lock").activeSelf());
  // "UnLockLevelWinter" goes to the analytics service only.
  auto all = events();
  std::vector<std::string> sent(all.begin() + static_cast<long>(engineBefore), all.end());
  EXPECT_TRUE(has(sent, "UnLockLevelSummer"));
  EXPECT_FALSE(has(sent, "UnLockLevelWinter"));
  // Taken whole, not cut at the purchase like the list above.
  const auto toService = events(AnalyticsSink::Service);
  EXPECT_TRUE(has(toService, "UnLockLevelWinter"));
  EXPECT_TRUE(has(toService, "UnLockLevelSummer"));
}

}  // namespace
}  // namespace cl
