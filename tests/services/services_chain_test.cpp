/*
 * Runs the Services prefab against the fixture's configuration server and checks what each outcome
 * leaves behind: log lines, service flags, analytics sinks and the shared ad switches. A test sets
 * the environment and the server's document, loads the prefab, steps a frame and settles, because
 * the dependency check and the fetch do not finish within that frame. The switches are one shared
 * asset, so a test reads and prepares the same object that the remote handler writes. The last two
 * tests turn to the update panel's version comparison and to the listeners of the event assets.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "app/installation.h"

#include "platform/services/analytics_client.h"
#include "platform/services/analytics_log.h"
#include "platform/services/application_services.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_app.h"
#include "play/analytics.h"
#include "services/ads_controller.h"
#include "services/firebase_handler.h"
#include "services/firebase_remote_handler.h"
#include "services/remote_config_ads_data.h"
#include "services/version_updater.h"
#include "state/store_page.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

using Admob = RemoteConfigAdsKey_Admob;

class ServicesChainTest : public test::ServicesTest {
 protected:
  ServicesChainTest() { setUp(); }
  // Runs for every fresh engine, so the server's address is in the environment before any services
  // object is created.
  void setUp() {
    setEnv("remoteConfig.url", server.url("/config"));
    GameSetup setup;
    setup.dataDir = data;
    installGame(engine(), setup);
  }
  // The game has to be installed again after the base class's restart. Pointers and references
  // taken from the engine before this call must be fetched anew.
  void restart() {
    test::ServicesTest::restart();
    setUp();
  }
  // The shared switches, as the prefab's handler and panel see them.
  RemoteConfigAdsData& switches() {
    return *engine().assets().load<RemoteConfigAdsData>("RemoteConfigAdsData");
  }
  // The start scene's services: the prefab, started, with the chain run to its end.
  void startServices() {
    ASSERT_TRUE(engine().loadSceneFromText("Start", R"({"objects": [{"prefab": "Services"}]})"));
    step();
    ASSERT_TRUE(settle());
  }
  // Can be null, which is why the first test guards its early read of the flag.
  FirebaseHandler* facade() { return FirebaseHandler::instance->get(); }
  // Needs the object "/Services" to exist, so it is called only after a scene with the prefab was
  // loaded.
  FirebaseRemoteHandler& remoteHandler() {
    return *engine().find("/Services")->getComponent<FirebaseRemoteHandler>();
  }
  // Keeps the first 42 characters of each line, so variable endings drop out: "Could not resolve
  // all Firebase dependencies: ..." becomes "Could not resolve all Firebase dependencie". The
  // level is not looked at, so a warning or an error would also appear in the compared lists.
  // Lines about the settings store are left out.
  std::vector<std::string> plainLines() const {
    std::vector<std::string> out;
    for (const LogLine& l : engine_->log().lines())
      if (l.text.find("settings store") == std::string::npos) out.push_back(l.text.substr(0, 42));
    return out;
  }
  std::vector<std::string> sink(AnalyticsSink s) { return AnalyticsLog::of(engine()).names(s); }
};

TEST_F(ServicesChainTest, TheChainRunsLinkByLinkAndEventsReachTheServiceOnlyAfterTheCheck) {
  server.setDocument(R"({"Banner": false, "VersionUpdate": 1.5})");
  ASSERT_TRUE(engine().loadSceneFromText("Start", R"({"objects": [{"prefab": "Services"}]})"));
  sendAnalyticsEvent(engine(), "Game_Started");  // before FirebaseInit is even raised
  step();
  // The check is on its worker now, unless the worker answered within that frame.
  const bool checkedAlready = facade() && facade()->isFirebaseEnabled;
  sendAnalyticsEvent(engine(), " Free Mode Select");
  ASSERT_TRUE(settle());
  sendAnalyticsEvent(engine(), "SettingPanle");

  // The order matters: the fetch is announced before the crash reporter and analytics start, yet
  // its result comes last, since the rest of the chain does not wait for the server.
  EXPECT_EQ(plainLines(), (std::vector<std::string>{
                              "Firebase Trigger", "FirebaseRemote Trigger", "Fetching data...",
                              "FirebaseCrashlytics Trigger", "FirebaseAnalytics Trigger",
                              "GameEvent: doesn't have any listener.... ",  // AdsInit: no ads yet
                              "Remote data loaded and ready for use. Last"}));
  ASSERT_NE(facade(), nullptr);
  EXPECT_TRUE(facade()->isFirebaseEnabled);
  EXPECT_TRUE(CrashReporter::of(engine()).reporting());
  EXPECT_TRUE(AnalyticsClient::of(engine()).collecting());
  EXPECT_TRUE(remoteHandler()._isRemoteConfigInitialized);
  EXPECT_FALSE(switches().AdmobAdstatus(Admob::Banner));
  EXPECT_DOUBLE_EQ(switches().UpdateVersionStatus(), 1.5);
  EXPECT_EQ(sink(AnalyticsSink::Engine),
            (std::vector<std::string>{"Game_Started", " Free Mode Select", "SettingPanle"}));
  // The middle event reaches the service only if the check had passed when it was sent, so the
  // expected list follows the flag read just before. Events are not held back for later delivery:
  // Game_Started reaches the engine's sink but is missing here in both cases.
  std::vector<std::string> toService = {"SettingPanle"};
  if (checkedAlready) toService.insert(toService.begin(), " Free Mode Select");
  EXPECT_EQ(sink(AnalyticsSink::Service), toService);

  // Raised again, the check runs again and its success runs the rest of the chain again.
  engine().assets().load<FirebaseInit>("FirebaseInit")->InvokeEvent();
  ASSERT_TRUE(settle());
  EXPECT_EQ(ServiceApp::of(engine()).checksRun(), 2);
  int remoteTriggers = 0;
  for (const std::string& line : plainLines()) remoteTriggers += line == "FirebaseRemote Trigger";
  EXPECT_EQ(remoteTriggers, 2);
}

TEST_F(ServicesChainTest, AFailedCheckEndsTheChainAndEveryServiceStaysOff) {
  setEnv("dependencyCheck", "fail");
  server.setDocument(R"({"Banner": false})");
  startServices();
  sendAnalyticsEvent(engine(), "Game_Started");
  EXPECT_EQ(plainLines(), (std::vector<std::string>{"Firebase Trigger",
                                                    "Could not resolve all Firebase dependencie"}));
  // The reason stands behind the 42nd character, so it has to be looked for in the full log.
  EXPECT_TRUE(logged("Could not resolve all Firebase dependencies: UnavailableOther"));
  EXPECT_FALSE(facade()->isFirebaseEnabled);
  EXPECT_FALSE(CrashReporter::of(engine()).reporting());
  EXPECT_FALSE(AnalyticsClient::of(engine()).collecting());
  // No request at all shows that the fetch was never tried, rather than tried and failed.
  EXPECT_EQ(server.configRequests(), 0);
  EXPECT_TRUE(switches().AdmobAdstatus(Admob::Banner));  // the asset's value
  EXPECT_TRUE(sink(AnalyticsSink::Service).empty());
  // Nor does the connection monitor's retry fetch anything.
  remoteHandler().FetchRemoteConfigData();
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.configRequests(), 0);
}

TEST_F(ServicesChainTest, TheApplyStepWritesEveryEntryAndTheQueriesReadTheFirst) {
  RemoteConfigAdsData& data = switches();
  data.admobAd = {{Admob::Banner, true},         // missing on the server: turns off
                  {Admob::Interstitial, false},  // twice in the list: both are written...
                  {Admob::Interstitial, true},   // ...and only the first answers
                  {Admob::OpenApp, false}};      // Rewarded is in no entry at all
  data.bannerCPAds = {{RemoteConfigAdsKey_CPBanner::Bexamir__BannerCP, false}};
  data.nativeCPAds = {{RemoteConfigAdsKey_CPNative::Bexamir_NativeCP, false}};
  data.interstitialCPAds = {};
  data.bannerCpData = {
      {RemoteConfigAdsKey_CPBanner::Bexamir__BannerCP, false, {}, {}, {}, {}, "com.b"}};
  data.bannerNativeCpData = {{RemoteConfigAdsKey_CPNative::Bexamir_NativeCP, false, {}, "com.b"}};
  // The content lists carry their own flags. Banner and native content start false and must become
  // true with their keys; the interstitial content starts true but has neither a switch entry nor
  // a key in the document, so it must become false.
  data.InterstitialCpData = {
      {RemoteConfigAdsKey_CPInterstitial::Bexamir_InterstitialCP, true, {}, "com.b"}};
  // Both start away from the expected result, so a value left untouched would fail: 2.0 must
  // become 0.0 and true must become false.
  data.isUpdateVersionUsed = 2.0;
  data.isInternetWarningUsed = true;
  EXPECT_FALSE(data.AdmobAdstatus(Admob::Interstitial));  // the first of the two

  // The two banner keys differ only by an underscore and hold opposite values, so the expected
  // true proves that the name is matched exactly. "OpenApp" is sent as a text to show that "true"
  // in quotes counts as a boolean.
  server.setDocument(R"({"Interstitial": true, "OpenApp": "true", "Rewarded": true,
                         "Bexamir__BannerCP": true, "Bexamir_BannerCP": false,
                         "Bexamir_NativeCP": true, "InternetWarning": false})");
  startServices();
  struct Row {
    const char* what;
    bool got, want;
  };
  // The first three rows read the entries by position, because a query answers from the first
  // match and could not show that the second Interstitial was written too.
  const Row rows[] = {
      {"Banner, not on the server", data.admobAd[0].isUsed, false},
      {"first Interstitial", data.admobAd[1].isUsed, true},
      {"second Interstitial", data.admobAd[2].isUsed, true},
      {"OpenApp from a text", data.AdmobAdstatus(Admob::OpenApp), true},
      {"Rewarded, in no entry", data.AdmobAdstatus(Admob::Rewarded), false},
      {"Bexamir__BannerCP", data.BannerCPAdstatus(RemoteConfigAdsKey_CPBanner::Bexamir__BannerCP),
       true},
      {"Bexamir_NativeCP", data.NativeCPAdstatus(RemoteConfigAdsKey_CPNative::Bexamir_NativeCP),
       true},
      {"banner content", data.bannerCpData[0].isUsed, true},
      {"native content", data.bannerNativeCpData[0].isUsed, true},
      {"interstitial content, no switch", data.InterstitialCpData[0].isUsed, false},
      {"network warning", data.InternetWarningStatus(), false},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_EQ(data.UpdateVersionStatus(), 0.0);  // not on the server
}

TEST_F(ServicesChainTest, AKeptDocumentChangesNoSwitchBeforeTheFirstLoadOfTheRun) {
  server.setDocument(R"({"Banner": false})");
  startServices();
  // Stops the test if the first run loaded nothing, since the asset's true in the second run would
  // then prove nothing about the kept document.
  ASSERT_FALSE(switches().AdmobAdstatus(Admob::Banner));

  // The next start is offline: the document the last one fetched is kept, but nothing loads.
  setEnv("network", false);
  restart();
  startServices();
  EXPECT_TRUE(logged("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
  EXPECT_FALSE(remoteHandler()._isRemoteConfigInitialized);
  EXPECT_TRUE(switches().AdmobAdstatus(Admob::Banner));  // still the asset's value

  // Once the network is back, the connection monitor's retry loads it.
  setEnv("network", true);
  // The same call fetches nothing after a failed check; here the check has passed and only the
  // fetch failed, so the retry goes through.
  remoteHandler().FetchRemoteConfigData();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(remoteHandler()._isRemoteConfigInitialized);
  EXPECT_FALSE(switches().AdmobAdstatus(Admob::Banner));
}

TEST_F(ServicesChainTest, AValueChangedOnTheServerReachesTheRunningGame) {
  // A short polling interval, set before the services start, keeps the waits below brief.
  setEnv("remoteConfig.pollS", 0.02);
  server.setDocument(R"({"Banner": true, "Rewarded": true})");
  startServices();
  ASSERT_TRUE(switches().AdmobAdstatus(Admob::Banner));
  server.setDocument(R"({"Banner": false, "Rewarded": true})");
  ASSERT_TRUE(waitFor([&] { return !switches().AdmobAdstatus(Admob::Banner); }));
  // Rewarded has the same value in both documents, so it is not among the updated keys.
  EXPECT_TRUE(logged("Updated keys: Banner"));
  EXPECT_TRUE(switches().AdmobAdstatus(Admob::Rewarded));

  // A document the switches cannot be read from is a failed fetch: nothing changes.
  server.setDocument(R"({"Banner": "perhaps", "Rewarded": false})");
  // Waiting for the error line makes sure that the document was fetched and refused before the
  // switch is read.
  ASSERT_TRUE(waitFor([&] { return logged("\"Banner\" should be a boolean"); }));
  ASSERT_TRUE(settle());
  // The refused document held a valid false for Rewarded. That it stays true shows that a document
  // is applied as a whole or not at all.
  EXPECT_TRUE(switches().AdmobAdstatus(Admob::Rewarded));
}

TEST_F(ServicesChainTest, ASecondServicesObjectRemovesItselfAndTheChainRunsOnce) {
  server.setDocument("{}");
  ASSERT_TRUE(engine().loadSceneFromText(
      "Start",
      R"({"objects": [{"prefab": "Services"}, {"prefab": "Services", "name": "Again"}]})"));
  step(2);
  ASSERT_TRUE(settle());
  EXPECT_EQ(engine().findObjectsOfType<FirebaseHandler>(true).size(), 1u);
  // One surviving handler is not enough: had the second object raised the chain before removing
  // itself, this count would be 2.
  EXPECT_EQ(ServiceApp::of(engine()).checksRun(), 1);
  // A later scene's helper raises nothing: once per run.
  ASSERT_TRUE(engine().loadSceneFromText("Next", R"({"objects": [{"name": "Starter", "components": [
      {"type": "ServicesChainStarter", "OnFirebaseAddedEvent": "FirebaseInit"}]}]})"));
  step();
  ASSERT_TRUE(settle());
  EXPECT_EQ(ServiceApp::of(engine()).checksRun(), 1);
  EXPECT_TRUE(facade()->isFirebaseEnabled);  // the facade outlived its scene
}

TEST_F(ServicesChainTest, TheUpdatePanelComparesVersionsWhateverTheLocale) {
  // The locale belongs to the whole process, so the destructor puts "C" back on every way out,
  // including a failed assertion or the skip, and later tests are not affected.
  struct LocaleGuard {
    ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
  } guard;
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  startServices();
  // The panel stands in the ads controller's template, which asks it.
  AdsController& ads = *AdsController::Instance(engine());
  VersionUpdater& updater =
      *engine().find("/AdsController/AdsCanvas/UpdatePanel")->getComponent<VersionUpdater>();
  SceneObject& panel = *engine().find("/AdsController/AdsCanvas/UpdatePanel/Dialog");
  struct Case {
    const char* version;
    double remote;
    bool shownBefore, shownAfter;
  };
  // German uses a decimal comma, so parsing bound to the locale would stop "1.2" at the dot and
  // accept "1,2". The first three rows open the panel for 1.2 against 1.3 and close it for an
  // equal or lower value. In the last two even 9.0 changes nothing.
  const Case cases[] = {
      {"1.2", 1.3, false, true},    {"1.2", 1.2, true, false}, {"1.2", 1.0, true, false},
      {"1.2.3", 9.0, false, false}, {"1,2", 9.0, true, true},  // no number: left as it was
  };
  for (const Case& c : cases) {
    setEnv("appVersion", c.version);
    switches().UpdateVersionStatus(c.remote);
    panel.setActive(c.shownBefore);
    // Cleared for each case because lines are counted below. Both messages are expected once per
    // call whichever way the comparison goes, so only the panel and the logged number tell the
    // cases apart.
    engine().log().clear();
    ads.IsUpdateVersionAvailable();
    EXPECT_EQ(panel.activeSelf(), c.shownAfter) << c.version << " vs " << c.remote;
    EXPECT_EQ(errorsContaining("Call Version Update"), 1);
    EXPECT_EQ(errorsContaining("No Version Update"), 1);
    bool parsedLogged = false;  // the version read, logged as a number
    for (const LogLine& l : engine().log().lines()) parsedLogged = parsedLogged || l.text == "1.2";
    // The number must be logged with a dot here too; formatting by the locale would give "1,2".
    EXPECT_EQ(parsedLogged, std::string(c.version) == "1.2") << c.version;
  }
  updater.VersionUpdateLink();
  // Comparing the whole list also shows that none of the checks above opened a page.
  EXPECT_EQ(ApplicationServices::of(engine()).openedUrls(),
            std::vector<std::string>{std::string(storePageUrl())});
}

TEST_F(ServicesChainTest, EventAssetsAreSharedByNameAndCallListenersInOrder) {
  auto a = engine().assets().load<FirebaseInit>("FirebaseInit");
  auto b = engine().assets().load<FirebaseInit>("FirebaseInit");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  // The name exists, but the requested type does not match, so the result is empty.
  EXPECT_FALSE(engine().assets().load<FirebaseRemoteInit>("FirebaseInit"));  // another kind
  a->InvokeEvent();
  EXPECT_TRUE(logged("GameEvent: doesn't have any listener.... "));
  std::string order;
  int first = a->AddListener([&] { order += "1"; });
  a->AddListener([&] { order += "2"; });
  a->AddListener([&] { order += "3"; });
  a->InvokeEvent();
  a->RemoveListener(first);
  a->InvokeEvent();
  // The first call gives "123"; with the first listener removed by its handle, the second adds
  // "23".
  EXPECT_EQ(order, "12323");
}

}  // namespace
}  // namespace cl
