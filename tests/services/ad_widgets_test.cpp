// The advertisement widgets of the panels: the rewarded button, the panels that swap banners
// or play an interstitial, the full-screen panels that hold the banners back, and the
// cross-promotion panels of the ads controller's template.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/engine/reflection.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/services/application_services.h"
#include "platform/services/os_bridge.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "services/banner_cp.h"
#include "services/banner_native_cp.h"
#include "services/banner_random.h"
#include "services/interstitial_cp_controller.h"
#include "services/show_ads_on_pannels.h"
#include "services/watch_video.h"
#include "state/store_page.h"

namespace cl {
namespace {

class Rewarded : public Behaviour {
 public:
  int paid = 0;
  void Pay() { ++paid; }
  static void reflect(TypeBuilder<Rewarded>& t) { t.method("Pay", &Rewarded::Pay); }
};

class AdWidgetsTest : public test::AdsTest {
 protected:
  AdWidgetsTest() { engine().types().add<Rewarded>("Rewarded"); }
  // A scene of one panel (inactive) holding `widget`, with a button "Ok" on it.
  void panel(const std::string& widget) {
    ASSERT_TRUE(engine().loadSceneFromText("Panels", R"({"objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}], "children": [{"name": "Panel", "active": false,
        "components": [{"type": "RectTransform"}, )" + widget +
                                                         R"(], "children": [{"name": "Ok",
        "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]})"));
    step();
  }
  void open(bool on) {
    engine().find("/Canvas/Panel")->setActive(on);
    step();
  }
  bool okInteractable() {
    return engine().find("/Canvas/Panel/Ok")->getComponent<Button>()->interactable;
  }
  bool bannerUp() { return shown("/Platform/Banner/Ad"); }
  bool mrecUp() { return shown("/Platform/Native/Ad"); }
  std::string sprite(const char* path) {
    Image* image = engine().find(path)->getComponent<Image>();
    return image->sprite ? image->sprite->name() : std::string();
  }
  std::vector<std::string> opened() { return ApplicationServices::of(engine()).openedUrls(); }
};

TEST_F(AdWidgetsTest, TheRewardedButtonPaysOnlyForAVideoWatchedToItsEnd) {
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [{"name": "Ads", "components": [
      {"type": "Button"}, {"type": "Rewarded"},
      {"type": "WatchVideo", "RewadFunction": [{"target": "@/Ads", "operation": "Pay"}]}]}]})"));
  step();
  auto& rewarded = *engine().find("/Ads")->getComponent<Rewarded>();
  auto& button = *engine().find("/Ads")->getComponent<Button>();
  button.click();  // no video ready: nothing happens
  advance(4);
  EXPECT_FALSE(curtainUp(ads()._RewardedLoading));
  EXPECT_TRUE(records(AdKind::Rewarded).empty());

  startAndLoadAll();
  engine().setTimeScale(0.0f);  // behind a stopped game the curtain waits in real time
  button.click();
  EXPECT_TRUE(curtainUp(ads()._RewardedLoading));
  advance(2.9);
  EXPECT_FALSE(shown("/Platform/FullScreenAd/Picture"));
  advance(0.2);
  ASSERT_TRUE(shown("/Platform/FullScreenAd/Picture"));
  advance(2.0);
  click(kCloseAd);  // skipped: no reward
  advance(1.0);
  EXPECT_EQ(rewarded.paid, 0);
  EXPECT_FALSE(curtainUp(ads()._RewardedLoading));
  button.click();  // the next video, loaded after the close
  advance(3.1 + 5.5);
  EXPECT_EQ(rewarded.paid, 1);  // at its end, before the close
  click(kCloseAd);
  step();
  EXPECT_EQ(rewarded.paid, 1);
}

TEST_F(AdWidgetsTest, APanelPlaysAnInterstitialThenSwapsTheBannersOrSwapsThemAtOnceWithoutAds) {
  panel(R"({"type": "ShowAdsOnPannels", "IsNative": true, "IsCpBanner": false,
            "_buttons": ["@/Canvas/Panel/Ok:Button"]})");
  // Without network: the cross-promotion panel in the medium rectangle's place, at once.
  open(true);
  EXPECT_TRUE(okInteractable());
  EXPECT_TRUE(shown("/AdsController/AdsCanvas/CPNative"));
  open(false);
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/CPNative"));

  startAndLoadAll();
  ads().ShowBanner();
  step();
  ASSERT_TRUE(bannerUp());
  // The interstitial's gate refuses it: the placement lowers the curtain, the buttons come back.
  switches().admobAd[3].isUsed = false;
  open(true);
  EXPECT_FALSE(okInteractable());
  advance(2.1);
  EXPECT_TRUE(curtainUp(ads()._LoadingScreen));
  advance(3.0);
  EXPECT_FALSE(curtainUp(ads()._LoadingScreen));
  step();
  EXPECT_TRUE(okInteractable());
  EXPECT_TRUE(mrecUp());
  EXPECT_FALSE(bannerUp());
  open(false);
  EXPECT_FALSE(mrecUp());
  EXPECT_TRUE(bannerUp());
  // Closed while its curtain is up: the curtain goes with it.
  switches().admobAd[3].isUsed = true;
  open(true);
  advance(2.5);
  ASSERT_TRUE(curtainUp(ads()._LoadingScreen));
  open(false);
  EXPECT_FALSE(curtainUp(ads()._LoadingScreen));
  EXPECT_TRUE(okInteractable());
}

TEST_F(AdWidgetsTest, APanelSwapsTheBannerForTheMediumRectangleWhileItIsOpen) {
  panel(R"({"type": "NativeAdScript", "IsNative": true})");
  startAndLoadAll();
  ads().ShowBanner();
  AdsController::raise(ads()._LoadingScreen);  // an interstitial on its way: it waits for it
  open(true);
  advance(0.5);
  EXPECT_TRUE(bannerUp());
  AdsController::lower(ads()._LoadingScreen);
  advance(0.2);
  EXPECT_FALSE(bannerUp());
  EXPECT_TRUE(mrecUp());
  open(false);
  EXPECT_TRUE(bannerUp());
  EXPECT_FALSE(mrecUp());
}

TEST_F(AdWidgetsTest, AFullScreenPanelHoldsTheBannersBackAndTheLastOneClosedBringsThemBack) {
  ASSERT_TRUE(engine().loadSceneFromText("Panels", R"({"objects": [
      {"name": "Garage", "active": false, "components": [{"type": "OpenAppChecker"}]},
      {"name": "Selection", "active": false, "components": [{"type": "OpenAppChecker"}]}]})"));
  startAndLoadAll();
  ads().ShowBannerNative();  // only the medium rectangle up
  step();
  ASSERT_TRUE(mrecUp());
  engine().find("/Garage")->setActive(true);
  step();
  EXPECT_FALSE(mrecUp());
  EXPECT_TRUE(AdsController::isAnyAdShowing);
  engine().find("/Garage")->setActive(false);
  step();
  EXPECT_TRUE(mrecUp());
  EXPECT_FALSE(bannerUp());  // the banner was not up: it stays hidden
  EXPECT_FALSE(AdsController::isAnyAdShowing);
  // The garage hands over to the selection, which opens before the garage closes.
  ads().HideBannerNative();
  ads().ShowBanner();
  step();
  engine().find("/Garage")->setActive(true);
  engine().find("/Selection")->setActive(true);
  engine().find("/Garage")->setActive(false);
  step();
  EXPECT_FALSE(bannerUp());
  EXPECT_TRUE(AdsController::isAnyAdShowing);
  engine().find("/Selection")->setActive(false);
  step();
  EXPECT_TRUE(bannerUp());
  EXPECT_FALSE(AdsController::isAnyAdShowing);
}

TEST_F(AdWidgetsTest, TheCrossPromotionBannerShowsItsGamesInTurnAndOpensTheShownOne) {
  auto& entries = switches().bannerCpData;
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].isUsed = i >= 2 && i < 5;
  ads().ShowBannerCp();
  step();
  const char* title = "/AdsController/AdsCanvas/CPBanner/Title";
  std::vector<std::string> seen{sprite(title)};
  advance(2.8);
  EXPECT_EQ(sprite(title), seen.back());  // each one for 3 s of real time
  advance(0.3);
  seen.push_back(sprite(title));
  for (int i = 0; i < 2; ++i) {
    advance(3.0);
    seen.push_back(sprite(title));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"promo_lumbrant_banner", "promo_kestivo_banner",
                                            "promo_dravenko_banner", "promo_lumbrant_banner"}));
  EXPECT_EQ(sprite("/AdsController/AdsCanvas/CPBanner/Icon2"), "promo_lumbrant_icon2");
  click("/AdsController/AdsCanvas/CPBanner");
  EXPECT_EQ(opened(), std::vector<std::string>{*storePageFor("com.coachline.promo.lumbrant")});
  // With no game switched on it hides itself.
  ads().HideBannerCp();
  for (auto& e : entries) e.isUsed = false;
  ads().ShowBannerCp();
  step();
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/CPBanner"));
}

TEST_F(AdWidgetsTest, ThePromotionPanelsShowASwitchedOnGameAndOpenItsPage) {
  for (auto& e : switches().bannerNativeCpData)
    e.isUsed = e.ADPackageName == "com.coachline.promo.yondrel";
  ads().ShowCPNative();
  step();
  EXPECT_EQ(sprite("/AdsController/AdsCanvas/CPNative"), "promo_yondrel_native");
  advance(3.1);  // another pick, among the one game there is
  EXPECT_EQ(sprite("/AdsController/AdsCanvas/CPNative"), "promo_yondrel_native");
  click("/AdsController/AdsCanvas/CPNative");
  EXPECT_EQ(opened(), std::vector<std::string>{*storePageFor("com.coachline.promo.yondrel")});
  // A store identifier that is none opens nothing; the player is told.
  switches().bannerNativeCpData.back().ADPackageName = "x&referrer=evil";
  ads().HideCPNative();
  ads().ShowCPNative();
  step();
  click("/AdsController/AdsCanvas/CPNative");
  UiThread::of(engine()).waitIdle();
  EXPECT_EQ(opened().size(), 1u);
  EXPECT_EQ(errorsContaining("is no store identifier"), 1);
  EXPECT_EQ(OsBridge::of(engine()).toasts().size(), 1u);

  // The cross-promotion interstitial: opened with the game stopped, closed back to speed 1.
  for (auto& e : switches().InterstitialCpData)
    e.isUsed = e.ADPackageName == "com.coachline.promo.trelvox";
  ads().ShowCPInterstitial();
  step();
  EXPECT_EQ(engine().timeScale(), 0.0f);
  EXPECT_EQ(sprite("/AdsController/AdsCanvas/CPInterstitial/Poster"), "promo_trelvox_interstitial");
  click("/AdsController/AdsCanvas/CPInterstitial/Close");
  EXPECT_EQ(engine().timeScale(), 1.0f);
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/CPInterstitial"));
  for (auto& e : switches().InterstitialCpData) e.isUsed = false;
  ads().ShowCPInterstitial();  // nothing to show: it closes at once, the game goes on
  step();
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/CPInterstitial"));
  EXPECT_EQ(engine().timeScale(), 1.0f);

  // A fixed list of the scene: its picture on its own image.
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [{"name": "Random", "components": [
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": "@/Random", "component":
      "BannerRandom", "operation": "RateLinks"}]}, {"type": "BannerRandom", "Ads": [
      {"NativeAD": "promo_bexamir_native", "ADPackageName": "com.coachline.promo.bexamir"}]}]}]})"));
  step();
  EXPECT_EQ(sprite("/Random"), "promo_bexamir_native");
  engine().find("/Random")->getComponent<BannerRandom>()->RateLinks();
  EXPECT_EQ(opened().back(), *storePageFor("com.coachline.promo.bexamir"));
}

}  // namespace
}  // namespace cl
