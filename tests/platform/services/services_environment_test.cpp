/*
 * Covers the JSON settings that tell the services how to behave. Parsing yields a ServicesParse
 * with either an error or a complete environment, plus warnings for things that are ignored; a
 * ServicesEnvironment built from that environment answers the typed getters. The tests go from the
 * shipped file through malformed ones to changes made at run time with set, which checks a value
 * before storing it and then tells the listeners. Errors are matched by a piece of their text, so
 * the tests fix what a message names and not its full wording.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/services_environment.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

namespace fs = std::filesystem;

TEST(ServicesEnvironmentTest, TheShippedFileHoldsEveryNameWithItsDefault) {
  ServicesParse shipped =
      readServicesEnvironment(fs::path(COACHLINE_ASSET_DIR) / "services" / "default.json");
  ASSERT_TRUE(shipped.ok()) << shipped.error;
  EXPECT_TRUE(shipped.warnings.empty());
  // The shipped file points at the bundled document, and a player meets the consent form.
  Json expected = ServicesEnvironment::defaults();
  // Starts from the built-in defaults and replaces two entries, so a name that is missing from the
  // shipped file, or one too many, breaks the comparison. The path is normalised because the
  // addresses are compared as text.
  expected["remoteConfig"]["url"] =
      "file://" + (fs::path(COACHLINE_ASSET_DIR) / "services" / "remote_config.json")
                      .lexically_normal()
                      .string();
  expected["consent"] = {{"status", "Required"}, {"form", "ask"}};
  EXPECT_EQ(shipped.environment, expected);
}

TEST(ServicesEnvironmentTest, BadFilesNameTheFileAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;  // a piece of it; empty: the file is fine
  };
  const Case cases[] = {
      {"{\n  \"network\": false,\n  \"appVersion\": 1.3\n}",
       "env.json: appVersion: expected a text, got 1.3"},
      {"{\n  \"network\": false\n  \"appVersion\": \"1.3\"\n}", "env.json:3:"},  // a missing comma
      {"[1, 2]", "env.json: the services file: expected an object"},
      {"{\"dependencyCheck\": \"maybe\"}", "dependencyCheck: expected one of \"ok\", \"fail\""},
      {"{\"remoteConfig\": {\"pollS\": 0}}", "remoteConfig.pollS: expected a number above"},
      {"{\"remoteConfig\": 5}", "remoteConfig: expected an object"},
      {"{\"device\": {\"apiLevel\": 2.5}}", "device.apiLevel: expected a whole number"},
      {"{\"analytics\": {\"collectorUrl\": \"file:///tmp/x\"}}",
       "expected an http:// or https:// address"},
      {"{\"remoteConfig\": {\"url\": \"ftp://x/y\"}}",
       "expected an http://, https:// or file:// address"},
      {"{\"crash\": {\"uploadUrl\": \"https://a b\"}}", "an address holds no blanks"},
      {"{\"network\": false, \"remoteConfig\": {\"url\": \"https://cfg.example/c?key=1\"}}", ""},
      {"{\"ads\": {\"banner\": {\"fill\": 1.5}}}", "ads.banner.fill: expected a number from 0"},
      {"{\"ads\": {\"rewarded\": {\"watch\": \"half\"}}}", "ads.rewarded.watch: expected one of"},
      {"{\"consent\": {\"status\": \"Maybe\"}}", "consent.status: expected one of"},
      {"{\"ads\": {\"interstitial\": {\"latencyS\": 0, \"fill\": 0}}}", ""},
  };
  for (const Case& c : cases) {
    // The second argument is the name that messages use for the file, the third the folder that
    // relative addresses are read against.
    ServicesParse p = parseServicesEnvironment(c.text, "env.json", "/srv");
    if (*c.error == '\0') {
      EXPECT_TRUE(p.ok()) << c.text << ": " << p.error;
    } else {
      EXPECT_FALSE(p.ok()) << c.text;
      EXPECT_NE(p.error.find(c.error), std::string::npos) << c.text << "\ngot: " << p.error;
    }
  }
  // An address may carry a key: a message about it never repeats it.
  ServicesParse keyed = parseServicesEnvironment(
      R"({"crash": {"uploadUrl": "https://a b/?key=s3cret"}})", "env.json");
  EXPECT_EQ(keyed.error.find("s3cret"), std::string::npos) << keyed.error;
  // A file that cannot be read comes back as an error in the same result type, with its full path.
  ServicesParse missing = readServicesEnvironment("/nonexistent/env.json");
  EXPECT_NE(missing.error.find("/nonexistent/env.json: cannot read"), std::string::npos)
      << missing.error;
}

TEST(ServicesEnvironmentTest, AFileSetsWhatItNamesAndTheRestKeepTheirDefaults) {
  ServicesParse p = parseServicesEnvironment(
      R"({"network": false, "remoteConfig": {"url": "cfg/remote.json"}, "netwrok": true})",
      "env.json", "/srv");
  // The misspelt "netwrok" costs a warning and not the file, so the settings beside it still
  // apply.
  ASSERT_TRUE(p.ok()) << p.error;
  ServicesEnvironment env(p.environment);
  EXPECT_FALSE(env.network());
  EXPECT_EQ(env.remoteConfigUrl(),
            "file:///srv/cfg/remote.json");  // read against the file's folder
  // Neither this nor the polling interval is in the text, so both come from the defaults.
  EXPECT_EQ(env.appVersion(), "1.2");
  EXPECT_DOUBLE_EQ(env.remoteConfigPollSeconds(), 30.0);
  ASSERT_EQ(p.warnings.size(), 1u);
  EXPECT_NE(p.warnings[0].find("\"netwrok\""), std::string::npos);
}

TEST(ServicesEnvironmentTest, UnknownAdKindsAndFailureCodesAreReportedAndIgnored) {
  // Holds three things to be ignored: the ad kind "video", the failure code "timeout", and the
  // name "show" under banner. Each gives one warning.
  ServicesParse p = parseServicesEnvironment(
      R"({"ads": {"video": {"fill": 0}, "interstitial": {"error": "timeout", "fill": 0.5},
                  "banner": {"show": "fail"}}})",
      "env.json");
  ASSERT_TRUE(p.ok()) << p.error;
  ServicesEnvironment env(p.environment);
  EXPECT_EQ(*env.get("ads.interstitial.error"), "noFill");  // the default stays
  EXPECT_EQ(*env.get("ads.interstitial.fill"), 0.5);        // the rest of the unit is read
  ASSERT_EQ(p.warnings.size(), 3u);
  // Joined into one text, so the order of the warnings does not matter.
  std::string all;
  for (const std::string& w : p.warnings) all += w + "\n";
  for (const char* named :
       {"\"ads.video\"", "ads.interstitial.error", "\"timeout\"", "\"ads.banner.show\""})
    EXPECT_NE(all.find(named), std::string::npos) << named << " in\n" << all;
  // On the console an unknown code is refused.
  std::string error;
  // The same code that only earns a warning in a file is an error here, and the setting is not
  // changed.
  EXPECT_FALSE(env.set("ads.interstitial.error", "timeout", error));
  EXPECT_TRUE(env.set("ads.interstitial.error", "network", error)) << error;
}

TEST(ServicesEnvironmentTest, SetChecksTheValueAndTellsListeners) {
  ServicesEnvironment env;
  std::vector<std::string> heard;
  env.addListener([&](const std::string& path) { heard.push_back(path); });
  std::string error;
  EXPECT_TRUE(env.set("network", false, error)) << error;
  EXPECT_FALSE(env.network());
  // Setting a whole group counts as one change: listeners hear "remoteConfig" once, not a path for
  // each of its two members.
  EXPECT_TRUE(env.set("remoteConfig", {{"pollS", 0.5}, {"url", "http://127.0.0.1:1/c"}}, error))
      << error;
  EXPECT_DOUBLE_EQ(env.remoteConfigPollSeconds(), 0.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"network", "remoteConfig"}));

  EXPECT_FALSE(env.set("network", "no", error));
  EXPECT_NE(error.find("network: expected true or false"), std::string::npos) << error;
  EXPECT_FALSE(env.set("netwrk", false, error));
  EXPECT_NE(error.find("no service setting named \"netwrk\""), std::string::npos) << error;
  // Unlike the parser above, set is given no folder, so a relative address has no base and is
  // refused.
  EXPECT_FALSE(env.set("remoteConfig.url", "cfg.json", error));  // nothing to read it against
  // Still the two successful changes: none of the three refusals reached the listener.
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_FALSE(env.network());  // a refused value changes nothing
}

}  // namespace
}  // namespace cl
