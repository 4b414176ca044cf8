// The ads controller: its start (device tests, consent, the library once, the first requests),
// the connection monitor and every placement's gate, on the simulated network.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/services/consent_information.h"
#include "platform/services/os_bridge.h"
#include "services/ads_controller_gate.h"
#include "services/app_open_ad_controller.h"
#include "services/interstitial_ad_controller.h"
#include "services/native_banner_view_controller.h"
#include "services/rewarded_ad_controller.h"
#include "services/watch_video.h"

namespace cl {
namespace {

using Admob = RemoteConfigAdsKey_Admob;

class AdsControllerTest : public test::AdsTest {};

TEST_F(AdsControllerTest, StartsAfterTheConsentIsSettledWhicheverWayItIs) {
  struct Case {
    const char* status;
    const char* form;
    bool formShown, started;
    const char* consentLine;  // the completion's line; none without the consent step
  };
  const Case cases[] = {
      {"Obtained", "error", false, true, nullptr},
      {"NotRequired", "error", false, true, nullptr},
      {"Required", "accept", true, true, "Google Mobile Ads consent updated: Obtained"},
      {"Required", "reject", true, false, "Google Mobile Ads consent updated: Required"},
      {"Required", "error", false, false,
       "Failed to gather consent with error: The consent form could not be loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.form);
    restart();
    ConsentInformation::of(engine()).reset();  // nothing kept from the case before
    setEnv("consent.status", c.status);
    setEnv("consent.form", c.form);
    engine().setTimeScale(0.5f);
    ads().Initialize();
    advance(0.2);
    EXPECT_EQ(shown("/Platform/ConsentForm/Card"), c.formShown);
    // The game waits behind the form; settled at once, the time scale is not touched.
    EXPECT_EQ(engine().timeScale(), c.formShown ? 0.0f : c.consentLine ? 1.0f : 0.5f);
    advance(1.5);
    EXPECT_EQ(ads().isAdmobInitialized, c.started);
    EXPECT_EQ(ads().AdAvailability(), c.started);
    EXPECT_EQ(engine().timeScale(), c.consentLine ? 1.0f : 0.5f);
    EXPECT_TRUE(logged("AdsController Trigger"));
    EXPECT_EQ(errorsContaining(c.consentLine ? "False" : "True"), 1);
    if (c.consentLine) {
      EXPECT_TRUE(logged(c.consentLine));
    }
    EXPECT_EQ(logged("Google Mobile Ads initialization complete."), c.started);
    if (!c.started) {
      EXPECT_TRUE(records(AdKind::AppOpen).empty());  // nothing asked for
    }
  }
  // The form's error message is written twice: by the completion and as a plain line.
  EXPECT_EQ(plainLinesWith("The consent form could not be loaded."), 1);
}

TEST_F(AdsControllerTest, AFailedLibraryStartMayBeTriedAgainAndASecondStartIsNone) {
  setEnv("ads.init", "fail");
  ads().Initialize();
  advance(0.5);
  EXPECT_FALSE(ads().isAdmobInitialized);
  EXPECT_EQ(errorsContaining("Google Mobile Ads initialization failed."), 1);
  EXPECT_FALSE(AdsController::_isInitialized->has_value());
  setEnv("ads.init", "ok");
  ads().Initialize();  // the services chain's AdsInit...
  ads().Initialize();  // ...and InitializeAds reach it in the same frame
  advance(0.5);
  EXPECT_TRUE(ads().isAdmobInitialized);
  EXPECT_EQ(plainLinesWith("Google Mobile Ads Initializing."), 2);  // the failed one and one more
  EXPECT_EQ(plainLinesWith("Adapter com.coachline.ads.SimulatedNetworkAdapter is Ready"), 1);
  ads().Initialize();
  advance(0.5);
  EXPECT_EQ(plainLinesWith("Google Mobile Ads Initializing."), 2);
}

TEST_F(AdsControllerTest, OldSmallDevicesAndListedModelsAtApi27AreExcluded) {
  struct Case {
    int api, memory;
    const char* model;
    bool testAd;
    bool excluded;
  };
  const Case cases[] = {
      {27, 599, "Desktop", false, true},   {27, 600, "Desktop", false, false},
      {26, 512, "Nokia 1", false, false},  {27, 4096, "Nokia 1", false, true},
      {27, 4096, "nokia 1", false, false},  // letter case counts
      {27, 512, "Nokia 1", true, false},    // test mode reads no API level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.api) + " " + std::to_string(c.memory) + " " + c.model);
    setEnv("device", {{"apiLevel", c.api}, {"memoryMB", c.memory}, {"model", c.model}});
    AdsController& a = ads();
    a._testAd = c.testAd;
    a._API_Level.reset();
    a.ExculdeDevicesList = {"SM-J250F", "Nokia 1"};
    a.onStart();
    EXPECT_EQ(a.isDeviceExculde, c.excluded);
    EXPECT_EQ(a._API_Level.has_value(), !c.testAd);
  }
  // In test mode every unit takes the library's published test unit.
  EXPECT_EQ(ads().rewardedAd->_adUnitId, MobileAds::testAdUnitId(AdKind::Rewarded));
  EXPECT_EQ(ads().nativeBanner->_adUnitId, MobileAds::testAdUnitId(AdKind::Banner));
}

TEST_F(AdsControllerTest, TheFirstRequestsFollowAt0_1_0_4And0_7ScaledSeconds) {
  for (const char* unit : {"appOpen", "interstitial", "banner"})
    setEnv(std::string("ads.") + unit + ".latencyS", 0.05);
  ads().Initialize();
  while (!ads().isAdmobInitialized) step();
  const double started = engine().time().time;
  struct Step {
    double at;
    std::vector<std::string> appOpen, interstitial, banner;
  };
  const Step steps[] = {
      {0.08, {}, {}, {}},
      {0.12, {"request"}, {}, {}},
      {0.38, {"request", "loaded"}, {}, {}},
      {0.42, {"request", "loaded"}, {"request"}, {}},
      {0.68, {"request", "loaded"}, {"request", "loaded"}, {}},
      // The banner is hidden right after its request.
      {0.72, {"request", "loaded"}, {"request", "loaded"}, {"request", "hidden"}},
  };
  for (const Step& s : steps) {
    while (engine().time().time - started < s.at) step();
    SCOPED_TRACE(s.at);
    EXPECT_EQ(records(AdKind::AppOpen), s.appOpen);
    EXPECT_EQ(records(AdKind::Interstitial), s.interstitial);
    EXPECT_EQ(records(AdKind::Banner), s.banner);
  }
  advance(1.0);
  EXPECT_FALSE(shown("/Platform/Banner/Ad"));  // loaded, hidden
}

TEST_F(AdsControllerTest, EachPlacementPassesOnlyThroughItsWholeGate) {
  enum Break { None, NoNetwork, LocalSwitch, RemoteSwitch, NoUnit };
  struct Case {
    const char* name;
    void (AdsController::*op)();
    Admob key;
    Ref<SceneObject> AdsController::*curtain;  // raised before, lowered on a refusal; none
    const char* unitLine;                      // what the unit writes when it is reached
  };
  const Case cases[] = {
      {"ShowInterstitial", &AdsController::ShowInterstitial, Admob::Interstitial,
       &AdsController::_LoadingScreen, "Showing interstitial ad."},
      {"ShowInterstitialCampaign", &AdsController::ShowInterstitialCampaign,
       Admob::Interstitial_Campaign, &AdsController::_LoadingScreen, "Showing interstitial ad."},
      {"ShowRewaredVideo", &AdsController::ShowRewaredVideo, Admob::Rewarded,
       &AdsController::_RewardedLoading, "Showing rewarded ad."},
      {"ShowOpenApp", &AdsController::ShowOpenApp, Admob::OpenApp,
       &AdsController::_OpenAppLoadingScreen, "Showing app open ad."},
      {"ShowBanner", &AdsController::ShowBanner, Admob::Banner, nullptr, "Showing banner view."},
      {"ShowBannerNative", &AdsController::ShowBannerNative, Admob::BannerNative, nullptr,
       "Showing banner view."},
  };
  for (const Case& c : cases) {
    for (Break b : {None, NoNetwork, LocalSwitch, RemoteSwitch, NoUnit}) {
      SCOPED_TRACE(std::string(c.name) + " break " + std::to_string(b));
      restart();
      setEnv("network", true);
      startAndLoadAll();
      AdsController& a = ads();
      if (b == NoNetwork) setEnv("network", false);
      for (auto& s : switches().admobAd)
        s.isUsed = !(b == RemoteSwitch && s.remoteConfigAdsKey == c.key);
      bool* local = nullptr;
      if (c.key == Admob::Interstitial) local = &a.isInterstitialAdUsed_MM;
      if (c.key == Admob::Rewarded) local = &a.isRewardedAdUsed;
      if (c.key == Admob::OpenApp) local = &a.isOpenAppAdUsed;
      if (c.key == Admob::Banner) local = &a.isBannerAdUsed;
      if (c.key == Admob::BannerNative) local = &a.isNativeAdUsed;
      if (b == LocalSwitch && local) *local = false;
      if (b == NoUnit) {
        a.interstitial = nullptr;
        a.rewardedAd = nullptr;
        a.openAdController = nullptr;
        a.banner = nullptr;
        a.nativeBanner = nullptr;
      }
      if (c.curtain) AdsController::raise(a.*(c.curtain));
      engine().log().clear();
      (a.*(c.op))();
      advance(2.5);  // past the app-open unit's own curtain
      // The campaign interstitial has no local switch of its own.
      const bool passes = b == None || (b == LocalSwitch && c.key == Admob::Interstitial_Campaign);
      EXPECT_EQ(plainLinesWith(c.unitLine), passes ? 1 : 0);
      const bool refused = !passes && b != NoUnit;
      if (c.curtain && refused) {
        EXPECT_FALSE(curtainUp(a.*(c.curtain)));
      }
      // A refused medium rectangle gives way to the cross-promotion panel.
      if (c.key == Admob::BannerNative) {
        EXPECT_EQ(a.isBannerNativeCPShowing, refused);
      }
      if (passes && c.curtain) {
        EXPECT_TRUE(shown("/Platform/FullScreenAd/Picture"));
      }
    }
  }
}

TEST_F(AdsControllerTest, HidingTheBannerNeedsNoNetworkAndACurtainNeverOutlivesAFailedAd) {
  startAds();
  advance(1.0);
  ads().ShowBanner();
  step();
  ASSERT_TRUE(shown("/Platform/Banner/Ad"));
  setEnv("network", false);
  ads().HideBanner();
  step();
  EXPECT_FALSE(shown("/Platform/Banner/Ad"));
  EXPECT_FALSE(ads().IsBannerShow());
  // A show the network refuses lowers the curtain through the unit's failed event.
  setEnv("network", true);
  setEnv("ads.interstitial.show", "fail");
  ads().ShowInterstitialWithLoading();
  EXPECT_TRUE(curtainUp(ads()._LoadingScreen));
  advance(2.1);
  EXPECT_FALSE(curtainUp(ads()._LoadingScreen));
  EXPECT_EQ(errorsContaining("Interstitial ad failed to open full screen content with error : "),
            1);
  // Nothing loaded: the unit lowers it, writes its line and asks for one.
  setEnv("ads.interstitial.fill", 0);
  ads().interstitial->_interstitialAd.reset();
  ads().ShowInterstitialWithLoading();
  advance(2.1);
  EXPECT_FALSE(curtainUp(ads()._LoadingScreen));
  EXPECT_EQ(errorsContaining("Interstitial ad is not ready yet."), 1);
  // The campaign placement with its switch on and the interstitial's off: 2 s of curtain, no ad.
  switches().admobAd[3].isUsed = false;  // Interstitial
  switches().admobAd[4].isUsed = true;   // Interstitial_Campaign
  engine().log().clear();
  ads().ShowInterstitialCampaignWithLoading();
  advance(1.9);
  EXPECT_TRUE(curtainUp(ads()._LoadingScreen));
  advance(0.2);
  EXPECT_FALSE(curtainUp(ads()._LoadingScreen));
  EXPECT_EQ(plainLinesWith("interstitial"), 0);
  EXPECT_EQ(engine().timeScale(), 1.0f);
}

TEST_F(AdsControllerTest, WithoutNetworkTheCampaignFallsBackToTheCrossPromotionInterstitial) {
  startAds();
  setEnv("network", false);
  ads().ShowInterstitialCampaignWithLoading();
  EXPECT_TRUE(shown("/AdsController/AdsCanvas/CPInterstitial"));
  EXPECT_EQ(engine().timeScale(), 0.0f);  // the game waits behind it
  ads().HideCPInterstitial();             // hiding alone does not start it again
  EXPECT_EQ(engine().timeScale(), 0.0f);
  // Without its panel there would be no close to start the game again: it is not stopped.
  engine().setTimeScale(1.0f);
  ads()._CPInterstitalAd = {};
  ads().ShowInterstitialCampaignWithLoading();
  EXPECT_EQ(engine().timeScale(), 1.0f);
  // Before the library has started, every show with a curtain lowers it.
  restart();
  using Curtain = Ref<SceneObject> AdsController::*;
  const Curtain curtains[] = {&AdsController::_LoadingScreen, &AdsController::_RewardedLoading,
                              &AdsController::_OpenAppLoadingScreen};
  for (Curtain curtain : curtains) AdsController::raise(ads().*curtain);
  ads().ShowInterstitial();
  ads().ShowRewaredVideo();
  ads().ShowOpenApp();
  ads().ShowBannerNative();
  for (Curtain curtain : curtains) EXPECT_FALSE(curtainUp(ads().*curtain));
  EXPECT_TRUE(shown("/AdsController/AdsCanvas/CPNative"));
}

TEST_F(AdsControllerTest, OfTwoRewardedButtonsPressedOneAfterTheOtherOnlyTheSecondPays) {
  ASSERT_TRUE(engine().loadSceneFromText("Buttons", R"({"objects": [
      {"name": "A", "components": [{"type": "Button"}, {"type": "WatchVideo", "RewadFunction": [
          {"target": "@/A", "component": "GameObject", "operation": "SetActive", "arg": false}]}]},
      {"name": "B", "components": [{"type": "Button"}, {"type": "WatchVideo", "RewadFunction": [
          {"target": "@/B", "component": "GameObject", "operation": "SetActive", "arg": false}]}]}]})"));
  startAndLoadAll();
  ASSERT_TRUE(ads().IsRewaredVideo());
  engine().find("/A")->getComponent<WatchVideo>()->ShowWatchVideo();
  engine().find("/B")->getComponent<WatchVideo>()->ShowWatchVideo();
  EXPECT_TRUE(curtainUp(ads()._RewardedLoading));
  advance(3.1);
  ASSERT_TRUE(shown("/Platform/FullScreenAd/Picture"));
  advance(5.5);  // watched to its end
  click(kCloseAd);
  advance(0.5);
  EXPECT_TRUE(shown("/A"));
  EXPECT_FALSE(shown("/B"));
  EXPECT_FALSE(curtainUp(ads()._RewardedLoading));
  EXPECT_EQ(count(AdKind::Rewarded, "reward"), 1);
  EXPECT_TRUE(logged("Rewarded ad granted a reward: 1 Reward"));
  // Closed, the unit asked for the next one.
  EXPECT_EQ(count(AdKind::Rewarded, "request"), 2);
  EXPECT_TRUE(ads().IsRewaredVideo());
}

TEST_F(AdsControllerTest, TheAppOpenAdShowsOnReturnForFourHoursAndNeverOverAFullScreenPanel) {
  startAds();
  advance(0.5);  // requested and loaded
  engine().notifyFocus(false);
  engine().notifyFocus(true);
  step();
  EXPECT_TRUE(logged("App State changed to : Foreground IS Another Ad open : False"));
  EXPECT_TRUE(curtainUp(ads()._OpenAppLoadingScreen));
  advance(2.1);
  ASSERT_TRUE(shown("/Platform/FullScreenAd/Picture"));
  click(kCloseAd);  // "Continue to app", at once
  step();
  EXPECT_FALSE(curtainUp(ads()._OpenAppLoadingScreen));
  advance(0.5);  // the next one, loaded after the close
  AdsController::isAnyAdShowing = true;
  engine().notifyFocus(true);
  advance(2.5);
  EXPECT_TRUE(logged("IS Another Ad open : True"));
  EXPECT_FALSE(shown("/Platform/FullScreenAd/Picture"));
  AdsController::isAnyAdShowing = false;
  // Kept four hours, it is not shown: a new one is asked for.
  clock_->advance(4 * 3600.0 + 1.0);
  step();
  const int requests = count(AdKind::AppOpen, "request");
  engine().log().clear();
  ads().openAdController->ShowAd();
  EXPECT_EQ(errorsContaining("App open ad is not ready yet."), 1);
  EXPECT_EQ(count(AdKind::AppOpen, "request"), requests + 1);
  advance(2.5);
  EXPECT_FALSE(shown("/Platform/FullScreenAd/Picture"));
}

TEST_F(AdsControllerTest, WithoutNetworkTheWarningHoldsTheGameUntilTryAgainFindsOne) {
  startAds();
  switches().InternetWarningStatus(true);
  setEnv("network", false);
  advance(ads().pingInterval + 0.2);
  EXPECT_EQ(engine().timeScale(), 0.0f);
  EXPECT_TRUE(shown("/AdsController/AdsCanvas/InternetWarning"));
  click("/AdsController/AdsCanvas/InternetWarning/Box/TryAgain");
  UiThread::of(engine()).waitIdle();  // the toast is made on the UI thread
  ASSERT_EQ(OsBridge::of(engine()).toasts().size(), 1u);
  EXPECT_EQ(OsBridge::of(engine()).toasts()[0].text, "No Internet Connection");
  EXPECT_EQ(engine().timeScale(), 0.0f);
  setEnv("network", true);
  click("/AdsController/AdsCanvas/InternetWarning/Box/TryAgain");
  EXPECT_EQ(engine().timeScale(), 1.0f);
  EXPECT_FALSE(shown("/AdsController/AdsCanvas/InternetWarning"));
}

TEST_F(AdsControllerTest, TheGateOfThePlaySceneAndTheMenusReachesTheRunsController) {
  auto* gate = static_cast<AdsControllerGate*>(AdsGate::of(engine()));
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->controllerExists());
  EXPECT_FALSE(gate->AdAvailability());  // not started yet
  startAndLoadAll();
  EXPECT_TRUE(gate->AdAvailability());
  EXPECT_EQ(gate->interstitialCampaignOn(), switches().AdmobAdstatus(Admob::Interstitial_Campaign));
  gate->showLoadingScreen();
  EXPECT_TRUE(curtainUp(ads()._LoadingScreen));
  gate->ShowInterstitial();
  step();
  EXPECT_FALSE(curtainUp(ads()._LoadingScreen));  // lowered as the interstitial opens
  EXPECT_TRUE(shown("/Platform/FullScreenAd/Picture"));
}

}  // namespace
}  // namespace cl
