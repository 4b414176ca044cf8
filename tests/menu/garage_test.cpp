/*
 * Drives the garage from the menu button through browsing, buying and playing. Each test opens the
 * garage on chosen saved values, calls the controller's button handlers directly and reads the
 * results from the store, the panels and the log. Runs within one test share what was saved, so a
 * later open() can check what an earlier one left behind. Frames are stepped by hand, which makes
 * the price count and the wait before an advertisement measurable.
 */
#include "menu/vehicle_selection_controller.h"
#include "menu_fixture.h"
#include "platform/engine/transform.h"
#include "platform/services/analytics_service.h"
#include "state/game_manager.h"
#include "support/fake_ads.h"

namespace cl {
namespace {

constexpr const char* kPanel = "/Canvas/StorePanel";
constexpr const char* kPrice = "/Canvas/StorePanel/Bottom/Buy/Price/PriceText";

// The garage as a player meets it: the menu's Garage button first.
class GarageTest : public test::MenuTest {
 protected:
  // The given values are laid over what the store already holds, so open({}) carries on from the
  // previous run. A failed ASSERT leaves only this helper, not the test that called it.
  void open(const Saved& saved) {
    newRun(saved);
    ASSERT_EQ(cmd("click /Canvas/MenuPanel/Garage")["ok"], true);
    step();
  }
  VehicleSelectionController& garage() { return *VehicleSelectionController::Instance->get(); }
  bool locked() { return shown("/Canvas/StorePanel/Lock"); }
  int coins() { return store().getInt("Game_Coins"); }
  std::string price() { return component<Text>(kPrice).text; }
};

TEST_F(GarageTest, ABusIsBoughtOnlyWhenTheBalanceIsAboveItsPrice) {
  struct Case {
    int balance;
    bool bought;
  };
  // Bus 1 costs 1500: a balance equal to the price is not enough.
  for (const Case c : {Case{1499, false}, Case{1500, false}, Case{1501, true}}) {
    // The row that buys has to come last: the bus would still be owned in a following run, and the
    // lock expected below would be missing.
    SCOPED_TRACE(c.balance);
    open({{"Game_Coins", c.balance}});
    garage().Next();
    ASSERT_TRUE(locked());
    garage().OnBuy();
    EXPECT_TRUE(shown("/Canvas/StorePanel/BuyDlg"));
    garage().OnBuyYes();
    // 1501 - 1500 leaves 1 coin.
    EXPECT_EQ(coins(), c.bought ? 1 : c.balance);
    // A refusal writes nothing under the bus's key, so the default -1 comes back.
    EXPECT_EQ(store().getInt("_VehicleType1", -1), c.bought ? 0 : -1);
    EXPECT_EQ(shown("/Canvas/StorePanel/CoinPanel"), !c.bought);
    // After a refusal the dialog stays open beside the coin panel; a purchase closes it.
    EXPECT_EQ(shown("/Canvas/StorePanel/BuyDlg"), !c.bought);
    EXPECT_EQ(shown("/Canvas/StorePanel/Bottom/Play"), c.bought);
    EXPECT_EQ(locked(), !c.bought);
    // The mirror keys hold every vehicle's price after each confirmation.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(store().getInt("Vehicle" + std::to_string(i), -1),
                garage().Vehicles_List[i]._VehiclePrice);
  }
}

TEST_F(GarageTest, ABoughtBusStaysOwnedInTheNextRunAndANegativePriceCountsAsOwned) {
  open({{"Game_Coins", 2000}});
  garage().Next();
  garage().OnBuy();
  garage().OnBuyYes();
  // 2000 - 1500. The next run is only worth checking if this purchase went through.
  ASSERT_EQ(coins(), 500);
  open({});
  garage().Next();
  EXPECT_FALSE(locked());
  EXPECT_TRUE(shown("/Canvas/StorePanel/Bottom/Play"));

  // A negative saved price is owned; confirming a buy of it pays nothing back.
  open({{"Game_Coins", 100}, {"_VehicleType2", -300}});
  garage().Next();
  garage().Next();
  EXPECT_FALSE(locked());
  // Confirms without opening the dialog first. Subtracting the price of -300 would turn 100 coins
  // into 400.
  garage().OnBuyYes();
  EXPECT_EQ(coins(), 100);
}

TEST_F(GarageTest, BrowsingWrapsBothWaysAndPlacesTheShownModelOnTheStand) {
  open({});
  // Expects exactly one of the four models and one of the four stat panels to be active, both with
  // index i, and that model to be on the stand.
  auto showing = [&](int i) {
    for (int k = 0; k < 4; ++k) {
      const std::string n = std::to_string(k);
      EXPECT_EQ(at("/Garage/VehicleModels/Bus" + n).activeSelf(), k == i) << k;
      EXPECT_EQ(at(std::string(kPanel) + "/Stats/Bus" + n).activeSelf(), k == i) << k;
    }
    Vec3 p = at("/Garage/VehicleModels/Bus" + std::to_string(i)).transform().position();
    EXPECT_NEAR(glm::distance(p, VehicleSelectionController::kStandPosition), 0.0f, 1e-4f);
  };
  // Stepping back from bus 0 wraps to bus 3, and the Next() after it wraps forward to 0.
  garage().Previous();
  EXPECT_EQ(garage().VehicleID, 3);
  showing(3);
  garage().Next();
  EXPECT_EQ(garage().VehicleID, 0);
  showing(0);
  garage().Next();
  showing(1);
  garage().Previous();
  showing(0);
  EXPECT_EQ(store().getInt("VehicleNumber", -1), -1);  // browsing alone picks nothing
}

TEST_F(GarageTest, APriceCountsUpByAHundredAFrameAndStopsAtTheFirstHundredNotBelowIt) {
  // 1050 is no multiple of 100, so the count passes it: 1000 after ten frames is still below, 1100
  // after eleven ends it.
  open({{"_VehicleType1", 1050}});
  garage().Next();
  for (int frame = 1; frame <= 11; ++frame) {
    step();
    EXPECT_EQ(price(), std::to_string(frame * 100)) << frame;
  }
  // Further frames must not move the finished price.
  step(5);
  EXPECT_EQ(price(), "1100");
  // The running counter is back at 0 once the count has ended.
  EXPECT_EQ(garage().TempPrice, 0);
}

// Reports itself as available and keeps the names of the events it is given, in order.
struct ServiceSink : AnalyticsService {
  bool available() const override { return true; }
  void sendEvent(std::string_view name) override { sent.emplace_back(name); }
  std::vector<std::string> sent;
};

TEST_F(GarageTest, PlaySavesTheVehicleAndOpensTheSelectionAfterTheAdvertisementWhenThereIsOne) {
  open({});
  engine().destroy(&at("/AdsController"));  // no ads controller in this run
  step();
  auto sink = std::make_unique<ServiceSink>();
  // Taken before the move below, which leaves the unique_ptr empty while the engine owns the sink.
  ServiceSink& service = *sink;
  engine().addSubsystem<AnalyticsService>(std::move(sink));
  garage().OnPlay();
  EXPECT_EQ(store().getInt("VehicleNumber", -1), 0);
  EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel"));  // no ads controller: at once
  EXPECT_FALSE(shown(kPanel));
  // Comparing the whole list also rules out a second event.
  EXPECT_EQ(service.sent, std::vector<std::string>{"Go_To_Mode_Selection"});
  for (const auto& e : events()) EXPECT_NE(e, "Go_To_Mode_Selection");  // the service's alone

  open({});
  auto owned = std::make_unique<test::FakeAds>();
  test::FakeAds& ads = *owned;
  // The fake gets its engine before it is handed over, and ads stays usable as a plain reference
  // afterwards.
  ads.engine = &engine();
  engine().addSubsystem<AdsGate>(std::move(owned));
  garage().OnPlay();
  EXPECT_EQ(ads.curtains, 1);
  // The two advances bracket the wait: nothing after 1.9 seconds, the advertisement and the
  // selection by 2.1.
  advance(1.9);
  EXPECT_EQ(ads.interstitials, 0);
  EXPECT_FALSE(shown("/Canvas/LevelSelectionPanel"));
  advance(0.2);
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel"));
}

TEST_F(GarageTest, AVehicleNumberOutsideTheGarageIsNeverWritten) {
  open({{"VehicleNumber", 2}});
  // Set past the browsing methods, which wrap within 0 to 3. The saved 2 must survive and the log
  // must name the bad value.
  garage().VehicleID = 9;
  garage().OnPlay();
  EXPECT_EQ(store().getInt("VehicleNumber"), 2);
  EXPECT_TRUE(engine().log().contains("VehicleID 9 is not a vehicle of the garage"));
}

}  // namespace
}  // namespace cl
