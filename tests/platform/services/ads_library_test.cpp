// The ads library and the consent library against the simulated ad network: what the services
// environment says decides fill, latency, failures and expiry; full-screen advertisements,
// banners and the consent form are overlays under /Platform that presses reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/scene_object.h"
#include "platform/services/banner_view.h"
#include "platform/services/consent_form_overlay.h"
#include "platform/services/consent_information.h"
#include "platform/services/full_screen_ad.h"
#include "platform/services/full_screen_ad_overlay.h"
#include "platform/services/mobile_ads.h"
#include "platform/services/services_environment.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

using Json = nlohmann::json;

class AdsLibraryTest : public test::EngineTest {
 protected:
  // The setup runs in the constructor, so a derived fixture's constructor already finds the engine
  // with its UI and services environment.
  AdsLibraryTest() { setUp(); }
  // Also called again by `ConsentTest::restart` on a fresh engine, which puts every setting back
  // to its default.
  void setUp() {
    registerUiTypes(engine().types());
    installUi(engine());
    ServicesEnvironment::install(engine(), ServicesEnvironment::defaults());
  }
  // A rejected path or value fails the test with the environment's own message. The assertion
  // leaves only this helper, so the test itself runs on.
  void set(const std::string& path, const Json& value) {
    std::string error;
    ASSERT_TRUE(ServicesEnvironment::of(engine()).set(path, value, error)) << error;
  }
  MobileAds& ads() { return MobileAds::of(engine()); }
  // The events of one kind of unit in the order they were recorded; two advertisements of the same
  // kind share the list.
  std::vector<std::string> records(AdKind unit) {
    std::vector<std::string> out;
    for (const auto& r : ads().records())
      if (r.unit == unit) out.push_back(r.event);
    return out;
  }
  // Presses the object at `path` and returns whether the press was taken. `why` receives the
  // reason for a refusal, such as "hidden".
  bool click(const std::string& path, std::string* why = nullptr) {
    std::string error;
    bool ok = clickPath(engine(), path, error);
    if (why) *why = error;
    return ok;
  }
  // False both for an object that does not exist and for one that is switched off, itself or
  // through a parent.
  bool shown(const std::string& path) {
    SceneObject* o = engine().find(path);
    return o && o->activeInHierarchy();
  }
  // Loads one full-screen advertisement and waits for its answer.
  std::shared_ptr<FullScreenAd> load(AdKind kind, std::optional<AdError>* error = nullptr) {
    std::shared_ptr<FullScreenAd> got;
    bool answered = false;
    FullScreenAd::load(engine(), kind, "unit-1", AdRequest{},
                       [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                         got = std::move(ad);
                         if (error) *error = e;
                         answered = true;
                       });
    // Stops on the frame that brings the answer, so a caller can time the latency around this
    // call. After 600 frames without one the check below fails. The result is null when the
    // request failed.
    for (int i = 0; i < 600 && !answered; ++i) step();
    EXPECT_TRUE(answered);
    return got;
  }
  // The events an advertisement raises, in order.
  std::vector<std::string> watch(FullScreenAd& ad) {
    ad.OnAdFullScreenContentOpened.add([this] { heard.push_back("opened"); });
    ad.OnAdImpressionRecorded.add([this] { heard.push_back("impression"); });
    ad.OnAdPaid.add([this](AdValue v) { heard.push_back("paid " + v.currencyCode); });
    ad.OnAdFullScreenContentClosed.add([this] { heard.push_back("closed"); });
    ad.OnAdFullScreenContentFailed.add(
        [this](AdError e) { heard.push_back("failed " + e.message); });
    return heard;
  }
  // Shared by all watched advertisements, so it also shows the order of events between two of
  // them.
  std::vector<std::string> heard;
};

TEST_F(AdsLibraryTest, TheNetworkAnswersAfterItsLatencyWithItsFillAndFailureCodes) {
  set("ads.interstitial", {{"fill", 0.5}, {"latencyS", 0.5}, {"error", "internal"}});
  std::vector<int> answers;  // -1 filled, else the error's code
  double answeredAfter = 0;
  for (int i = 0; i < 4; ++i) {
    const double asked = engine().time().realtimeSinceStartup;
    std::optional<AdError> error;
    auto ad = load(AdKind::Interstitial, &error);
    answeredAfter = engine().time().realtimeSinceStartup - asked;
    // The error is read only when no advertisement came; a filled request may leave it empty.
    answers.push_back(ad ? -1 : error->code);
  }
  // Half the requests filled, spread evenly; the others fail with the file's code.
  EXPECT_EQ(answers, (std::vector<int>{AdError::kInternalError, -1, AdError::kInternalError, -1}));
  // The answer arrives on a whole frame, so the measured time may lie slightly off the configured
  // half second.
  EXPECT_NEAR(answeredAfter, 0.5, 0.02);
  set("network", false);
  std::optional<AdError> error;
  EXPECT_FALSE(load(AdKind::Interstitial, &error));
  // By the alternating pattern this fifth request would go unfilled anyway. The code shows that
  // the missing network is the cause, as the configured failure would give the internal error.
  EXPECT_EQ(error->code, AdError::kNetworkError);
  // A request made without network is still recorded, followed by its failure.
  EXPECT_EQ(records(AdKind::Interstitial),
            (std::vector<std::string>{"request", "failed", "request", "loaded", "request", "failed",
                                      "request", "loaded", "request", "failed"}));
}

TEST_F(AdsLibraryTest, NoRequestLeavesBeforeTheConsentIsSettled) {
  set("consent.status", "Required");
  std::optional<AdError> error;
  EXPECT_FALSE(load(AdKind::Rewarded, &error));
  EXPECT_EQ(error->code, AdError::kInvalidRequest);
  auto banner =
      BannerView::create(engine(), "b", AdSize::landscapeAnchoredAdaptive(320), AdPosition::Top);
  bool failed = false;
  banner->OnBannerAdLoadFailed.add([&](AdError) { failed = true; });
  banner->loadAd(AdRequest{});
  // The refusal reaches the banner's handler within one frame.
  step();
  EXPECT_TRUE(failed);
  EXPECT_TRUE(ads().records().empty());  // nothing reached the network
  set("consent.status", "Obtained");
  // The same engine now gets an answer, so the consent is looked up for each request and not just
  // at the start.
  EXPECT_TRUE(load(AdKind::Rewarded));
}

TEST_F(AdsLibraryTest, AnInterstitialCoversTheScreenAndClosesOnlyAfterItsDelay) {
  auto ad = load(AdKind::Interstitial);
  ASSERT_TRUE(ad && ad->canShowAd());
  watch(*ad);
  ad->show();
  step();
  EXPECT_FALSE(ad->canShowAd());  // shown once
  EXPECT_TRUE(shown("/Platform/FullScreenAd/Picture"));
  // All three events have been raised one frame after `show()`, with the paid one last.
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "impression", "paid USD"}));
  std::string why;
  // Stops 0.2 s short of the delay, when the button is still hidden. The next 0.4 s lead to 0.2 s
  // past it.
  advance(FullScreenAdOverlay::kInterstitialCloseSeconds - 0.2);
  EXPECT_FALSE(click("/Platform/FullScreenAd/Close", &why));
  EXPECT_EQ(why, "hidden");
  advance(0.4);
  ASSERT_TRUE(click("/Platform/FullScreenAd/Close", &why)) << why;
  EXPECT_FALSE(shown("/Platform/FullScreenAd/Picture"));
  // Called directly because the overlay and its button are gone. "closed" must still appear only
  // once in the list below.
  ad->viewerClosed();  // a second close changes nothing
  ad->show();          // nor does showing it again
  step();
  // Showing it again is not silent: it raises a failure, which the network's records hold as well.
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "impression", "paid USD", "closed",
                                             "failed The ad has already been shown."}));
  EXPECT_EQ(records(AdKind::Interstitial),
            (std::vector<std::string>{"request", "loaded", "shown", "closed", "failed"}));
}

TEST_F(AdsLibraryTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  struct Case {
    const char* watch;
    double skipAt;  // the viewer presses Skip then; 0: never
    bool rewarded;
  };
  // Watched to the end, skipped by a press after two seconds, and skipped by the environment's
  // setting without a press. Only the first may pay.
  const Case cases[] = {{"complete", 0.0, true}, {"complete", 2.0, false}, {"skip", 0.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.watch) + " " + std::to_string(c.skipAt));
    set("ads.rewarded.watch", c.watch);
    auto ad = load(AdKind::Rewarded);
    ASSERT_TRUE(ad);
    int rewards = 0;
    bool closed = false;
    ad->OnAdFullScreenContentClosed.add([&] { closed = true; });
    ad->show([&](const Reward&) { ++rewards; });
    if (c.skipAt > 0) {
      advance(c.skipAt);
      ASSERT_TRUE(click("/Platform/FullScreenAd/Close"));  // "Skip" before the end
    }
    // Runs past the video's full length even when it was skipped, so a reward that came late would
    // be counted.
    advance(FullScreenAdOverlay::kRewardedVideoSeconds + 0.5);
    // An advertisement that is still open after the video waits for the viewer to close it.
    if (!closed) {
      ASSERT_TRUE(click("/Platform/FullScreenAd/Close"));
    }
    // In the first case this is a second report of the same viewing, and the count must stay at
    // one.
    ad->watchedToEnd();  // a reward reported after the close changes nothing
    EXPECT_TRUE(closed);
    EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
    EXPECT_FALSE(shown("/Platform/FullScreenAd/Picture"));
  }
}

TEST_F(AdsLibraryTest, ExpiredRefusedOrOverlappingShowsFail) {
  set("ads.appOpen.expiryS", 10);
  auto expiring = load(AdKind::AppOpen);
  // Half a second beyond the ten seconds set above, so the advertisement is too old to show.
  advance(10.5);
  EXPECT_FALSE(expiring->canShowAd());
  watch(*expiring);
  expiring->show();
  step();
  set("ads.interstitial.show", "fail");
  auto refused = load(AdKind::Interstitial);
  watch(*refused);
  refused->show();
  step();
  set("ads.interstitial.show", "ok");
  // Both are loaded before either is shown. The first is not watched, so its own events stay out
  // of `heard`.
  auto first = load(AdKind::Interstitial), second = load(AdKind::Interstitial);
  first->show();
  watch(*second);
  second->show();
  step();
  EXPECT_EQ(heard, (std::vector<std::string>{"failed The ad has expired.",
                                             "failed The ad could not be shown.",
                                             "failed Another full screen ad is showing."}));
  // Being refused because of another advertisement does not use this one up, whereas a successful
  // show does.
  EXPECT_TRUE(second->canShowAd());  // still there for later
}

TEST_F(AdsLibraryTest, ABannerShowsAtItsAnchorAndSizeUntilHiddenAndGoesWithItsView) {
  set("device.dpi", 320);  // two pixels to the density-independent one
  auto view = BannerView::create(engine(), "b", AdSize::landscapeAnchoredAdaptive(320),
                                 AdPosition::TopRight);
  // 320 density-independent pixels at two pixels each give 640, and the height of 100 pixels
  // stands for 50 of them.
  EXPECT_FLOAT_EQ(view->getWidthInPixels(), 640.0f);
  EXPECT_FLOAT_EQ(view->getHeightInPixels(), 100.0f);
  view->hide();  // hidden before its advertisement comes: it comes hidden
  view->loadAd(AdRequest{});
  // Long enough for the advertisement to arrive, so what keeps the banner off the screen is the
  // earlier `hide()`.
  advance(0.5);
  EXPECT_FALSE(shown("/Platform/Banner/Ad"));
  view->show();
  step(2);
  ASSERT_TRUE(shown("/Platform/Banner/Ad"));
  UiSystem& ui = *engine().subsystem<UiSystem>();
  // The layout has to be brought up to date before the rect is read.
  ui.forceUpdateCanvases();
  UiRect r = engine().find("/Platform/Banner/Ad")->getComponent<RectTransform>()->screenRect();
  Vec2 screen = ui.screenSize();
  // The rect's largest x and y meet the screen's size: in these coordinates y grows upwards, so
  // that corner is the top right.
  EXPECT_NEAR(r.max().x, screen.x, 0.5);
  EXPECT_NEAR(r.max().y, screen.y, 0.5);
  EXPECT_NEAR(r.width, 640.0f, 0.5);
  EXPECT_NEAR(r.height, 100.0f, 0.5);
  // The medium rectangle is the network's "native" unit.
  auto mrec = BannerView::create(engine(), "m", AdSize::mediumRectangle(), AdPosition::Center);
  mrec->loadAd(AdRequest{});
  advance(0.5);
  EXPECT_TRUE(shown("/Platform/Native/Ad"));
  // "hidden" comes first because the view was hidden before it asked, and "shown" only follows the
  // later `show()`, not the load.
  EXPECT_EQ(records(AdKind::Banner),
            (std::vector<std::string>{"hidden", "request", "loaded", "shown"}));
  EXPECT_EQ(records(AdKind::Native), (std::vector<std::string>{"request", "loaded", "shown"}));
  view.reset();  // the view's last handle gone: off the screen
  step(2);
  // The whole object must be gone, not merely switched off; `shown` could not tell the two apart.
  EXPECT_EQ(engine().find("/Platform/Banner"), nullptr);
}

TEST_F(AdsLibraryTest, LosingAndWinningTheFocusAreTheAppStateChanges) {
  std::vector<AppState> states;
  ads().appStateChanged.add([&](AppState s) { states.push_back(s); });
  engine().notifyFocus(false);
  // A frame runs after each change, so the two arrive one at a time and in order.
  step();
  engine().notifyFocus(true);
  step();
  EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

// ---- consent ---------------------------------------------------------------------------------

class ConsentTest : public AdsLibraryTest {
 protected:
  // The base constructor has installed the services environment by the time `start()` installs the
  // consent library.
  ConsentTest() : dir(test::makeTempDir("cl_consent")) { start(); }
  ~ConsentTest() override { std::filesystem::remove_all(dir); }
  void start() { info = &ConsentInformation::install(engine(), dir); }
  // A new program run on the same data folder.
  void restart() {
    // The order matters: a new engine, then its UI and environment, then the consent library.
    // `start()` also points `info` at the new engine's object. Only the files in `dir` carry over.
    newEngine();
    setUp();
    start();
  }
  // Runs the form as the game does; the error's message or "" once it has answered. The
  // answer may come after the call, when the player presses a button.
  std::optional<std::string> ask(double seconds = 0.5) {
    // Clears the answer of an earlier call, so an empty optional means that this form is still
    // waiting, while "" means it answered without an error.
    answer.reset();
    info->loadAndShowConsentFormIfRequired(
        [this](std::optional<FormError> e) { answer = e ? e->message : ""; });
    advance(seconds);
    return answer;
  }
  // The consent library's data folder, fresh for each test and deleted with the fixture.
  std::filesystem::path dir;
  ConsentInformation* info = nullptr;
  // A member and not a local of `ask`, because the player's press may bring the answer after `ask`
  // has returned.
  std::optional<std::string> answer;
};

TEST_F(ConsentTest, AConsentGivenOnceHoldsOnTheNextStartAndARefusalAsksAgain) {
  set("consent.status", "Required");
  set("consent.form", "ask");
  EXPECT_FALSE(info->canRequestAds());
  EXPECT_EQ(ask(), std::nullopt);  // the form waits for the player
  EXPECT_TRUE(shown("/Platform/ConsentForm/Card"));
  ASSERT_TRUE(click("/Platform/ConsentForm/Card/Reject"));
  step();
  // A refusal settles nothing, so the form comes up again after the restart.
  EXPECT_EQ(info->consentStatus(), ConsentStatus::Required);
  restart();
  set("consent.status", "Required");
  set("consent.form", "ask");
  EXPECT_EQ(ask(), std::nullopt);
  ASSERT_TRUE(click("/Platform/ConsentForm/Card/Accept"));
  EXPECT_FALSE(click("/Platform/ConsentForm/Card/Accept"));  // gone after the first answer
  step();
  EXPECT_EQ(info->consentStatus(), ConsentStatus::Obtained);
  restart();
  set("consent.status", "Required");
  // The environment says "Required" again, but the consent saved in the folder takes precedence.
  EXPECT_EQ(info->consentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(ask(), "");  // no form: consent is not required any more
  EXPECT_FALSE(shown("/Platform/ConsentForm/Card"));
  info->reset();
  // Restarting after the reset shows that the saved consent is gone from the folder too, not just
  // from memory.
  restart();
  set("consent.status", "Required");
  EXPECT_EQ(info->consentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, TheFormAnswersAsTheServicesFileSays) {
  struct Case {
    const char* status;
    const char* form;
    const char* answer;  // after the automatic answer's moment
    ConsentStatus after;
  };
  // With "NotRequired" or "Unknown" the form is never loaded, so its "error" setting has no effect
  // and the answer carries no message.
  const Case cases[] = {
      {"Required", "accept", "", ConsentStatus::Obtained},
      {"Required", "reject", "", ConsentStatus::Required},
      {"Required", "error", "The consent form could not be loaded.", ConsentStatus::Required},
      {"NotRequired", "error", "", ConsentStatus::NotRequired},
      {"Unknown", "accept", "", ConsentStatus::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.form);
    // Forgets the outcome of the case before. The first one ends in Obtained, which would
    // otherwise outrank the "Required" of the second.
    info->reset();
    set("consent.status", c.status);
    set("consent.form", c.form);
    // Waits 0.2 s beyond the moment at which the form answers by itself, so no press is needed.
    EXPECT_EQ(ask(ConsentFormOverlay::kAutomaticAnswerSeconds + 0.2), c.answer);
    EXPECT_EQ(info->consentStatus(), c.after);
    EXPECT_FALSE(shown("/Platform/ConsentForm/Card"));
  }
  set("network", false);  // the information cannot be updated without network
  std::optional<FormError> error;
  info->update(ConsentRequestParameters{}, [&](std::optional<FormError> e) { error = e; });
  step();
  // The message is read next, so the test must stop here if no error came.
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("no network"), std::string::npos);
}

}  // namespace
}  // namespace cl
