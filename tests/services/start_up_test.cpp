// The start-up scenes: the splash's waits and messages (also while the consent form holds game
// time), its two settings, the web-view warm-up and its failure, the services chain's start,
// and RequestRemainingAds from scene to scene.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/engine/wait_notes.h"
#include "platform/services/banner_view.h"
#include "platform/store/settings_service.h"
#include "platform/ui/text.h"
#include "services/banner_view_controller.h"
#include "services/coroutine_runner.h"
#include "services/webview_warmer.h"
#include "state/static_variables_script.h"

namespace cl {
namespace {

class StartUpTest : public test::AdsTest {
 protected:
  // The real splash scene, until its web-view warm-up has come back; the game time then.
  double enterSplash() {
    EXPECT_TRUE(engine().loadSceneNow("Splash"));
    step();
    EXPECT_TRUE(waitFor([] { return WebviewWarmer::IsOpertaionCompleted(); }));
    step();  // the routine sees it
    return engine().time().time;
  }
  std::string message() {
    Text* t = engine().find("/Canvas/Loading/Message")->getComponent<Text>();
    return shown("/Canvas/Loading") ? t->text : std::string();
  }
  // Runs until the game time is `t` (scaled: nothing moves while the scale is 0).
  void runUntil(double t) {
    while (engine().time().time < t - 1e-6) step();
  }
  int linesWith(std::string_view text) const {
    int n = 0;
    for (const LogLine& line : engine_->log().lines())
      n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

// Each step's wait, its message with the trailing blank, the open-app advertisement at the
// sixth and the banner at the eighth; the consent form holds it all at game time 0 until the
// player answers.
TEST_F(StartUpTest, TheSplashWalksItsStepsInGameTimeAndWaitsBehindTheConsentForm) {
  setEnv("consent.status", "Required");
  setEnv("consent.form", "ask");
  const double t0 = enterSplash();
  EXPECT_TRUE(shown("/Canvas/SplashPicture"));
  EXPECT_FALSE(shown("/Canvas/Loading"));
  runUntil(t0 + 0.45);
  EXPECT_FALSE(logged("Firebase Trigger"));
  runUntil(t0 + 0.55);
  EXPECT_TRUE(logged("Firebase Trigger"));  // step 2 raised the services chain
  ASSERT_TRUE(waitFor([&] { return shown("/Platform/ConsentForm"); }));
  EXPECT_EQ(engine().timeScale(), 0.0f);
  const double held = engine().time().time;
  advance(30);  // real time passes; the splash does not
  EXPECT_EQ(engine().time().time, held);
  EXPECT_TRUE(shown("/Canvas/SplashPicture"));
  ASSERT_TRUE(click("/Platform/ConsentForm/Card/Accept"));
  ASSERT_TRUE(waitFor([&] { return engine().timeScale() == 1.0f; }));
  advance(0.5);  // the library starts
  ASSERT_TRUE(waitFor([&] { return ads().isAdmobInitialized; }));

  struct Step {
    double at;  // game seconds after the warm-up
    const char* text;
  };
  const Step steps[] = {
      {6.5, "Initialize Game... "},        {9.5, "Loading Shaders... "},
      {12.5, "Update Materials... "},      {15.5, "Loading Scene Setting... "},
      {18.5, "Update Player Setting... "}, {21.5, "Scene Ready... "},
  };
  // The open-app advertisement comes up (after its curtain) during step 6's wait.
  std::string before;
  std::vector<int> appOpenShown;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    runUntil(t0 + s.at - 0.05);
    EXPECT_EQ(message(), before);
    appOpenShown.push_back(count(AdKind::AppOpen, "shown"));
    runUntil(t0 + s.at + 0.05);
    EXPECT_EQ(message(), s.text);
    EXPECT_FALSE(shown("/Canvas/SplashPicture"));
    EXPECT_EQ(ads().banner->IsBannerShowing(), std::string(s.text) == "Scene Ready... ");
    before = s.text;
  }
  EXPECT_EQ(appOpenShown, (std::vector<int>{0, 0, 0, 0, 1, 1}));
  runUntil(t0 + 24.45);
  EXPECT_EQ(engine().pendingSceneLoad(), nullptr);
  runUntil(t0 + 24.55);
  ASSERT_NE(engine().pendingSceneLoad(), nullptr);
  EXPECT_EQ(engine().pendingSceneLoad()->name, "MainMenu");
}

TEST_F(StartUpTest, CurrencyIsWrittenOnTheFirstLaunchOnlyAndPolicyOnEveryLaunch) {
  enterSplash();
  SettingsStore& first = settings(engine());
  EXPECT_EQ(first.getInt("Currency", -1), 500);
  EXPECT_EQ(first.getString("Policy"), "yes");
  first.setInt("Currency", 77);
  first.deleteKey("Policy");
  first.flush();
  restart();
  enterSplash();
  EXPECT_EQ(settings(engine()).getInt("Currency", -1), 77);
  EXPECT_EQ(settings(engine()).getString("Policy"), "yes");
}

// A web view that cannot be made ends the warm-up with the failure flag; the splash goes on to
// the menu, and a later warm-up of the run ends at once.
TEST_F(StartUpTest, AFailedWarmUpIsLoggedAndTheSplashStillReachesTheMenu) {
  setEnv("webview", "fail");
  const double t0 = enterSplash();
  EXPECT_TRUE(
      logged("Exception occurred while creating webview "
             "android.webkit.WebViewFactory$MissingWebViewPackageException"));
  EXPECT_TRUE(logged("Warmed Up Success False and True"));
  EXPECT_FALSE(WebviewWarmer::isWarmedUP);
  EXPECT_TRUE(WebviewWarmer::isExceptionOccurred());
  runUntil(t0 + 25);
  ASSERT_TRUE(waitFor([&] { return engine().sceneName() == "MainMenu"; }));
  WebviewWarmer::PreWarming(engine());
  step(2);
  EXPECT_EQ(linesWith("Create web view"), 1);
  EXPECT_EQ(linesWith("Warmed Up Success"), 1);
}

TEST_F(StartUpTest, AWarmUpThatNeverAnswersHoldsTheSplashAndSaysSo) {
  setEnv("webview", "hang");
  ASSERT_TRUE(engine().loadSceneNow("Splash"));
  step();
  advance(60);
  EXPECT_FALSE(WebviewWarmer::IsOpertaionCompleted());
  EXPECT_TRUE(shown("/Canvas/SplashPicture"));
  EXPECT_FALSE(logged("Firebase Trigger"));
  const auto notes = WaitNotes::of(engine()).notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("web-view warm-up"), std::string::npos);
}

// The run's routine host: the first runner stays across scenes and a later one removes itself;
// each put-off action runs at its point of the frame.
TEST_F(StartUpTest, TheCoroutineRunnerStaysForTheRunAndRunsEachActionAtItsPoint) {
  const char* scene =
      R"({"objects": [{"name": "Runner", "components": [{"type": "CoroutineRunner"}]}]})";
  ASSERT_TRUE(engine().loadSceneFromText("One", scene));
  CoroutineRunner* runner = CoroutineRunner::Instance->get();
  ASSERT_NE(runner, nullptr);
  ASSERT_TRUE(engine().loadSceneFromText("Two", scene));
  step();
  EXPECT_EQ(CoroutineRunner::Instance->get(), runner);
  EXPECT_EQ(engine().findObjectsOfType<CoroutineRunner>().size(), 1u);

  std::vector<std::string> ran;
  runner->WaitForUpdateAndExecute([&] { ran.push_back("next frame"); });
  runner->WaitTillFrameEndAndExecute([&] { ran.push_back("frame end"); });
  runner->WaitForFixedUpdateAndExecute([&] { ran.push_back("physics step"); });
  runner->WaitForRealTimeDelayAndExecute([&] { ran.push_back("real delay"); }, 0.5f);
  EXPECT_TRUE(ran.empty());
  engine().setTimeScale(0.0f);  // the real delay runs on regardless; the physics step waits
  step();
  EXPECT_EQ(ran, (std::vector<std::string>{"next frame", "frame end"}));
  advance(0.6);
  EXPECT_EQ(ran.back(), "real delay");
  engine().setTimeScale(1.0f);
  step(2);
  EXPECT_EQ(ran.back(), "physics step");
  EXPECT_EQ(ran.size(), 4u);
}

// Without the services chain (a failed dependency check) InitializeAds starts the
// advertisements where it stands; a second start finds the library started.
TEST_F(StartUpTest, InitializeAdsStartsTheAdvertisementsWithoutTheChain) {
  setEnv("dependencyCheck", "fail");
  enterSplash();
  advance(8);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(logged("AdsController Trigger"));
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(engine().loadSceneFromText(
        "Menu", R"({"objects": [{"name": "Ads", "components": [{"type": "InitializeAds"}]}]})"));
    advance(0.5);
    ASSERT_TRUE(waitFor([&] { return ads().isAdmobInitialized; }));
  }
  EXPECT_EQ(linesWith("Google Mobile Ads Initializing."), 1);
}

// Every scene's RequestRemainingAds places and shows the banner; only the run's first asks for
// the rewarded advertisement and the medium rectangle.
TEST_F(StartUpTest, RequestRemainingAdsShowsTheBannerInEverySceneAndAsksForTheRestOnce) {
  startAds();
  advance(1.0);  // the first requests: the banner loaded hidden
  ASSERT_FALSE(ads().banner->IsBannerShowing());
  for (const char* pos : {"BottomLeft", "Top"}) {
    SCOPED_TRACE(pos);
    ASSERT_TRUE(
        engine().loadSceneFromText(pos, std::string(R"({"objects": [{"name": "Ads", "components": [
            {"type": "RequestRemainingAds", "_bannerPos": ")") +
                                            pos + R"("}]}]})"));
    step();
    EXPECT_TRUE(ads().banner->IsBannerShowing());
    EXPECT_EQ(std::string(
                  enumNames(AdPosition{})[static_cast<int>(ads().banner->_bannerView->position())]),
              pos);
    EXPECT_EQ(count(AdKind::Rewarded, "request"), 1);
    EXPECT_EQ(count(AdKind::Native, "request"), 1);
    EXPECT_TRUE(StaticVariablesScript::isGameStart);
    ads().HideBanner();
  }
}

}  // namespace
}  // namespace cl
