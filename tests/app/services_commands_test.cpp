/*
 * Runs the `services` console commands on an engine inside the test process and compares their
 * JSON answers with what the services did. The console works on the fixture's own engine, so
 * commands, setEnv and direct service calls change the same state. The steps of the test build on
 * one another: the network switched off near the start has to be on again before the fetch.
 */
#include <gtest/gtest.h>

#include "app/console.h"
#include "app/services_commands.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/services/application_services.h"
#include "platform/services/full_screen_ad.h"
#include "platform/services/os_bridge.h"
#include "platform/services/remote_config.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

class ServicesCommandsTest : public test::ServicesTest {
 protected:
  ServicesCommandsTest() : console(engine(), 1.0 / 60.0) { addServicesCommands(console); }
  // Throws on text that is not JSON, which fails the test.
  Json answer(const std::string& line) { return Json::parse(console.execute(line)); }
  Console console;
};

TEST_F(ServicesCommandsTest, ShowsAndChangesTheEnvironmentAndWhatTheClientsDid) {
  Json all = answer("services");
  ASSERT_EQ(all["ok"], true) << all;
  EXPECT_EQ(all["services"], ServicesEnvironment::defaults());

  EXPECT_EQ(answer("services set network false"),
            Json::parse(R"({"ok":true,"path":"network","value":false})"));
  EXPECT_FALSE(env().network());
  EXPECT_EQ(answer("services set dependencyCheck \"fail\"")["value"],
            "fail");  // quotes taken by the split
  // The backslashes carry the quotes through the split, so the setting receives {"pollS":2}. The
  // JSON library compares numbers by value, so 2 and 2.0 are equal here.
  EXPECT_EQ(answer(R"(services set remoteConfig {\"pollS\":2})")["value"]["pollS"], 2.0);
  struct Refused {
    const char* line;
    const char* error;
  };
  // An unknown name, a value of the wrong type, a missing value and an unknown subcommand.
  const Refused refused[] = {
      {"services set netwrk false", "no service setting named \"netwrk\""},
      {"services set network maybe", "network: expected true or false"},
      {"services set network", "usage: services"},
      {"services frob", "usage: services"},
  };
  for (const Refused& r : refused) {
    Json got = answer(r.line);
    EXPECT_EQ(got["ok"], false) << r.line;
    EXPECT_NE(got.value("error", "").find(r.error), std::string::npos) << got;
  }

  ApplicationServices::of(engine()).openUrl("https://example.com/a", "test");
  ApplicationServices::of(engine()).openUrl("file:///etc/passwd", "test");  // refused, never opened
  EXPECT_EQ(answer("services urls")["urls"], Json::parse(R"(["https://example.com/a"])"));
  OsBridge& bridge = OsBridge::install(engine(), data);
  bridge.showToast("No Internet Connection");
  // The toast is made on the UI thread; without this wait the list could still be empty.
  bridge.uiThread().waitIdle();
  EXPECT_EQ(answer("services toasts")["toasts"], Json::parse(R"(["No Internet Connection"])"));

  setEnv("network", true);
  setEnv("remoteConfig.url", server.url("/config"));
  server.setDocument(R"({"Banner": false})");
  // Activation hangs on the end of the fetch and runs on the main thread, so `services wait` has
  // to turn the engine until both are done. The active values below show that it did.
  RemoteConfig::of(engine()).fetchAsync(0.0).continueWithOnMainThread(
      [this](const ServiceTask<>&) { RemoteConfig::of(engine()).activateAsync(); });
  EXPECT_EQ(answer("services wait 5")["ok"], true);
  Json remote = answer("services remote")["remote"];
  EXPECT_EQ(remote["lastFetchStatus"], "Success");
  EXPECT_EQ(remote["active"], Json::parse(R"({"Banner": false})"));
  EXPECT_TRUE(remote["fetchTime"].is_string());

  // What the simulated network was asked and did, by unit; an ad kind of its own answer.
  EXPECT_EQ(answer("services ads")["ads"], Json::array());
  EXPECT_EQ(answer("services set ads.interstitial.fill 0")["ok"], true);
  // With a fill of 0 the request goes out and then fails within the half second advanced. The
  // answer lists the ad by its kind, not by the "u" passed here.
  FullScreenAd::load(engine(), AdKind::Interstitial, "u", AdRequest{}, nullptr);
  engine().advance(0.5);
  EXPECT_EQ(answer("services ads")["ads"],
            Json::parse(R"([{"unit": "interstitial", "event": "request"},
                            {"unit": "interstitial", "event": "failed"}])"));
  // "video" is not an ad kind, so the path is refused instead of being added.
  EXPECT_EQ(answer("services set ads.video.fill 0")["ok"], false);
}

}  // namespace
}  // namespace cl
