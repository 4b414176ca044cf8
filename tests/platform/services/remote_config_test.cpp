/*
 * Takes RemoteConfig through its two steps, fetch and activate, against the fixture's local server
 * and once against a file. A fetched document stays out of sight of getValue until it is
 * activated, and a copy of it in the data folder serves a later start that has no network. Failed
 * fetches must leave the active values alone. Listeners are tested with a very short polling
 * interval, and they are told the names of changed keys or the kind of error. The fixture's
 * fetch() and activate() turn the asynchronous tasks into plain calls.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/remote_config.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

namespace fs = std::filesystem;

class RemoteConfigTest : public test::ServicesTest {
 protected:
  // The server's address is set before the install, so the configuration has it from its first
  // fetch on.
  RemoteConfigTest() {
    setEnv("remoteConfig.url", server.url("/config"));
    config = &RemoteConfig::install(engine(), data);
  }
  // Hides the fixture's own restart and calls it first. The pointer is then taken anew from
  // install, so that the test goes on with the instance of the new run.
  void restart() {
    test::ServicesTest::restart();
    config = &RemoteConfig::install(engine(), data);
  }
  // Fetches and waits for the answer; true on success.
  bool fetch() {
    // Completion says only that the fetch has ended, well or badly; the outcome is read from
    // info() afterwards.
    auto task = config->fetchAsync(0.0);
    EXPECT_TRUE(waitFor([&] { return task.isCompleted(); }));
    return config->info().lastFetchStatus == LastFetchStatus::Success;
  }
  // The result is true when new values became active and false when there was nothing new to
  // activate.
  bool activate() {
    auto task = config->activateAsync();
    EXPECT_TRUE(waitFor([&] { return task.isCompleted(); }));
    return task.result();
  }
  RemoteConfig* config = nullptr;
};

TEST_F(RemoteConfigTest, FetchedValuesAreReadOnlyOnceActivated) {
  // The values mix types on purpose: "Flag" is the text "true" and has to read as a true boolean,
  // while "Off" is the number 0 and has to read as false.
  server.setDocument(
      R"({"Banner": true, "VersionUpdate": 1.3, "Store": "x", "Flag": "true", "Off": 0})");
  EXPECT_EQ(config->info().lastFetchStatus, LastFetchStatus::Pending);
  ASSERT_TRUE(fetch());
  EXPECT_GT(config->info().fetchTimeMs, 0);
  // Fetched but not activated yet, so the key still reads as if it were missing.
  EXPECT_FALSE(config->getValue("Banner").booleanValue());
  EXPECT_TRUE(activate());
  EXPECT_TRUE(config->getValue("Banner").booleanValue());
  EXPECT_DOUBLE_EQ(config->getValue("VersionUpdate").doubleValue(), 1.3);
  EXPECT_EQ(config->getValue("Store").stringValue(), "x");
  EXPECT_TRUE(config->getValue("Flag").booleanValue());
  EXPECT_FALSE(config->getValue("Off").booleanValue());
  // A key the configuration does not hold reads false, 0 and "".
  EXPECT_FALSE(config->getValue("Missing").booleanValue());
  EXPECT_EQ(config->getValue("Missing").doubleValue(), 0.0);
  EXPECT_EQ(config->getValue("Missing").stringValue(), "");

  // The next fetch asks whether the document changed; unchanged, it is still a success.
  ASSERT_TRUE(fetch());
  EXPECT_EQ(server.notModifiedAnswers(), 1);
  // An unchanged answer brings nothing to activate, yet the values activated earlier stay
  // readable.
  EXPECT_FALSE(activate());
  EXPECT_TRUE(config->getValue("Banner").booleanValue());
}

TEST_F(RemoteConfigTest, AStartWithoutNetworkActivatesTheKeptDocument) {
  server.setDocument(R"({"Banner": true})");
  ASSERT_TRUE(fetch());
  EXPECT_TRUE(fs::exists(data / RemoteConfig::kCacheFile));

  // The network goes down before the restart, so the new run has nothing but the file that the
  // first run left.
  setEnv("network", false);
  restart();
  EXPECT_EQ(config->info().lastFetchStatus, LastFetchStatus::Pending);  // nothing fetched this run
  EXPECT_FALSE(config->getValue("Banner").booleanValue());
  EXPECT_FALSE(fetch());
  EXPECT_EQ(config->info().lastFetchStatus, LastFetchStatus::Failure);
  // Activation succeeds although the fetch has just failed: the kept document was loaded but not
  // yet active in this run.
  EXPECT_TRUE(activate());
  EXPECT_TRUE(config->getValue("Banner").booleanValue());

  // A kept file that cannot be read is left aside with an error line, never trusted.
  std::ofstream(data / RemoteConfig::kCacheFile) << "{ not json";
  restart();
  EXPECT_EQ(errorsContaining("ignored the kept document"), 1);
  EXPECT_FALSE(activate());
}

TEST_F(RemoteConfigTest, ABadDocumentIsAFailedFetchAndTheOldValuesStay) {
  server.setDocument(R"({"Banner": true, "VersionUpdate": 1.2})");
  ASSERT_TRUE(fetch());
  ASSERT_TRUE(activate());
  // Declaring the kinds is what makes "maybe" for Banner and "1.2.3" for VersionUpdate errors of
  // the whole document.
  config->expectKinds(
      {{"Banner", RemoteValueKind::Boolean}, {"VersionUpdate", RemoteValueKind::Number}});
  // Shorter than the 700 ms delay of the "a hang" case, so that fetch ends by its timeout and not
  // by the late answer.
  setEnv("remoteConfig.fetchTimeoutS", 0.3);

  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* error;
  };
  const Case cases[] = {
      {"not JSON", [&] { server.setDocument("Banner=false"); }, "not JSON"},
      {"not an object", [&] { server.setDocument("[false]"); }, "not an object"},
      {"a list value", [&] { server.setDocument(R"({"Banner": [false]})"); },
       "\"Banner\" holds array"},
      {"not a boolean", [&] { server.setDocument(R"({"Banner": "maybe"})"); },
       "\"Banner\" should be a boolean"},
      {"not a number", [&] { server.setDocument(R"({"VersionUpdate": "1.2.3"})"); },
       "should be a number"},
      {"over 1 MB",
       [&] {
         // The padding alone is 1 << 20 = 1048576 bytes, so the braces and keys around it push the
         // document over 1 MB. It is otherwise valid JSON and would turn Banner off if it were
         // accepted.
         server.setDocument(R"({"Banner": false, "Pad": ")" + std::string(1 << 20, 'x') + "\"}");
       },
       "larger than"},
      {"a 500 answer", [&] { server.failNext("/config", 1, 500); }, "the server answered 500"},
      {"a hang", [&] { server.failNext("/config", 1, 200, 700); }, "timed out"},
      {"no network", [&] { setEnv("network", false); }, "the network is not reachable"},
      {"no server", [&] { setEnv("remoteConfig.url", ""); }, "no configuration server is set"},
  };
  for (const Case& c : cases) {
    c.arrange();
    // Emptied for each case, so that the count of 1 below cannot include an error of the case
    // before.
    engine().log().clear();
    EXPECT_FALSE(fetch()) << c.name;
    EXPECT_EQ(config->info().lastFetchStatus, LastFetchStatus::Failure) << c.name;
    EXPECT_EQ(errorsContaining(c.error), 1) << c.name;
    EXPECT_FALSE(activate()) << c.name;  // nothing new was fetched
    // Several of the refused documents hold false for Banner, so a value that slipped through
    // would show here.
    EXPECT_TRUE(config->getValue("Banner").booleanValue()) << c.name;
    // Undoes what the last two cases change; the other cases set a new document or use up their
    // one prepared answer.
    setEnv("network", true);
    setEnv("remoteConfig.url", server.url("/config"));
  }
}

TEST_F(RemoteConfigTest, ListenersHearWhichKeysChangedOnTheServer) {
  server.setDocument(R"({"Banner": true, "Rewarded": true})");
  ASSERT_TRUE(fetch());
  // At 20 ms between polls the waits below take a fraction of a second.
  setEnv("remoteConfig.pollS", 0.02);
  std::vector<ConfigUpdateEventArgs> heard;
  int id =
      config->addConfigUpdateListener([&](const ConfigUpdateEventArgs& a) { heard.push_back(a); });

  server.setDocument(R"({"Banner": false, "Rewarded": true, "OpenApp": true})");
  ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].error, RemoteConfigError::None);
  // Banner changed its value and OpenApp is new, while Rewarded is the same in both documents and
  // is left out.
  EXPECT_EQ(heard[0].updatedKeys, (std::vector<std::string>{"Banner", "OpenApp"}));
  int polls = server.configRequests();
  // Lets at least four more polls go by first; without them the unchanged count of events would
  // prove nothing.
  ASSERT_TRUE(waitFor([&] { return server.configRequests() > polls + 3; }));
  EXPECT_EQ(heard.size(), 1u);  // unchanged documents announce nothing
  EXPECT_GE(server.notModifiedAnswers(), 3);

  server.setDocument("{oops");
  ASSERT_TRUE(waitFor([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard[1].error, RemoteConfigError::ConfigUpdateMessageInvalid);
  // Far more failures than the test can poll through, so the failing spell lasts until it is ended
  // below.
  server.failNext("/config", 1000, 503);
  ASSERT_TRUE(waitFor([&] { return heard.size() == 3; }));
  EXPECT_EQ(heard[2].error, RemoteConfigError::ConfigUpdateStreamError);
  ASSERT_TRUE(waitFor([&] { return server.requests("/config") > polls + 10; }));
  EXPECT_EQ(heard.size(), 3u);  // one error per failing spell

  config->removeConfigUpdateListener(id);
  server.failNext("/config", 0);
  polls = server.requests("/config");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The one extra request allows for a poll already under way when the listener was removed.
  EXPECT_LE(server.requests("/config"), polls + 1);  // no listener, no polling
}

TEST_F(RemoteConfigTest, AFileIsWatchedByItsModificationTime) {
  fs::path file = data / "remote.json";
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the first fetch.
  std::ofstream(file) << R"({"Banner": true})";
  setEnv("remoteConfig.url", "file://" + file.string());
  setEnv("remoteConfig.pollS", 0.02);
  ASSERT_TRUE(fetch());
  ASSERT_TRUE(activate());
  EXPECT_TRUE(config->getValue("Banner").booleanValue());
  std::vector<ConfigUpdateEventArgs> heard;
  config->addConfigUpdateListener([&](const ConfigUpdateEventArgs& a) { heard.push_back(a); });

  std::ofstream(file) << R"({"Banner": false})";
  ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].updatedKeys, std::vector<std::string>{"Banner"});
  // The event only names the changed key; the test still fetches and activates before it expects
  // the new value.
  ASSERT_TRUE(fetch());
  ASSERT_TRUE(activate());
  EXPECT_FALSE(config->getValue("Banner").booleanValue());
}

}  // namespace
}  // namespace cl
