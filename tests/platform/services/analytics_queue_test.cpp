#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <set>

#include "platform/services/analytics_log.h"
#include "platform/services/analytics_queue.h"
#include "platform/services/analytics_uploader.h"
#include "support/services_fixture.h"

namespace cl {
namespace {

class AnalyticsQueueTest : public test::ServicesTest {
 protected:
  AnalyticsQueueTest() { setEnv("analytics.retryS", 0.05); }
  AnalyticsLog& install() {
    AnalyticsLog& log = AnalyticsLog::install(engine(), data);
    EXPECT_NE(log.queue(), nullptr);
    return log;
  }
  void send(AnalyticsLog& log, int from, int count) {
    for (int i = from; i < from + count; ++i)
      log.send(i % 2 ? AnalyticsSink::Service : AnalyticsSink::Engine, "E" + std::to_string(i));
  }
  // Every event the collector kept is E<first>... in order, each once.
  void expectInOrder(int first, int count) {
    auto events = server.events();
    ASSERT_EQ(static_cast<int>(events.size()), count);
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(events[i]["name"], "E" + std::to_string(first + i)) << i;
  }
};

TEST_F(AnalyticsQueueTest, EventsReachTheCollectorInBatchesWithTheirSessionAndSink) {
  AnalyticsLog& log = install();
  send(log, 0, 1200);
  ASSERT_TRUE(log.queue()->flush());
  EXPECT_EQ(log.queue()->storedCount(), 1200);  // no collector yet: all of them wait
  setEnv("analytics.collectorUrl", server.url("/collect"));
  ASSERT_TRUE(waitFor([&] { return log.queue()->storedCount() == 0; }));
  auto batches = server.batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].events.size(), static_cast<std::size_t>(AnalyticsUploader::kBatchSize));
  EXPECT_EQ(batches[2].events.size(), 200u);
  EXPECT_NE(batches[0].id, batches[1].id);
  expectInOrder(0, 1200);
  auto first = server.events()[0], second = server.events()[1];
  EXPECT_EQ(first["sink"], "engine");
  EXPECT_EQ(second["sink"], "service");
  EXPECT_EQ(first["session"], log.queue()->session());
  EXPECT_GT(first["time"].get<std::int64_t>(), 0);
  // The console's list keeps its shape and every event.
  EXPECT_EQ(log.events().size(), 1200u);
}

TEST_F(AnalyticsQueueTest, AFailingOrHangingCollectorKeepsTheEventsUntilItAccepts) {
  setEnv("analytics.collectorUrl", server.url("/collect"));
  setEnv("analytics.timeoutS", 0.3);
  server.failNext("/collect", 2, 500);
  AnalyticsLog& log = install();
  send(log, 0, 700);
  ASSERT_TRUE(log.queue()->flush());
  ASSERT_TRUE(waitFor([&] { return server.requests("/collect") >= 2; }));
  EXPECT_GT(log.queue()->storedCount(), 0);
  ASSERT_TRUE(waitFor([&] { return log.queue()->storedCount() == 0; }));
  EXPECT_EQ(errorsContaining("the collector answered 500"), 1);  // once per failing spell
  expectInOrder(0, 700);

  // A hang is cut off after the timeout and the batch goes again under its id.
  server.failNext("/collect", 1, 200, 700);
  send(log, 700, 10);
  ASSERT_TRUE(log.queue()->flush());
  ASSERT_TRUE(waitFor([&] { return log.queue()->storedCount() == 0; }));
  EXPECT_EQ(errorsContaining("timed out"), 1);
  expectInOrder(0, 710);
  EXPECT_EQ(server.repeatedBatches(), 0);
}

TEST_F(AnalyticsQueueTest, AKilledSenderLosesAtMostTheLastSecondAndDuplicatesNothing) {
  // Each batch is kept by the collector at once and answered only later, so a kill can land
  // between the two: then the batch was sent and never confirmed.
  server.setDelay("/collect", 300);
  test::ChildProcess child({SERVICES_CHILD, "events", data.string(), server.url("/collect")});
  ASSERT_TRUE(child.started());
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<Clock::time_point, int>> sent;
  while (server.batches().size() < 3) {
    auto line = child.readLine(5.0);
    ASSERT_TRUE(line) << "the child stopped sending";
    sent.emplace_back(Clock::now(), std::stoi(*line));
  }
  auto killedAt = Clock::now();
  child.kill(SIGKILL);
  int status = child.wait();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // What had been sent a little over a second before the kill.
  int sentBefore = 0;
  for (auto& [at, count] : sent)
    if (at < killedAt - std::chrono::milliseconds(1250)) sentBefore = count;
  ASSERT_GT(sentBefore, 0);

  server.setDelay("/collect", 0);
  setEnv("analytics.collectorUrl", server.url("/collect"));
  AnalyticsLog& log = install();  // the next start sends what the killed one left
  ASSERT_TRUE(waitFor([&] { return log.queue()->storedCount() == 0; }, 10.0));
  auto events = server.events();
  ASSERT_GE(static_cast<int>(events.size()), sentBefore);
  std::set<std::string> sessions;
  for (std::size_t i = 0; i < events.size(); ++i) {
    ASSERT_EQ(events[i]["name"], "E" + std::to_string(i)) << "lost or repeated at " << i;
    sessions.insert(events[i]["session"].get<std::string>());
  }
  EXPECT_EQ(sessions.size(), 1u);
  EXPECT_GE(server.repeatedBatches(), 1);  // the batch on the wire at the kill came again...
  EXPECT_TRUE(server.repeatsMatched());    // ...under the same id with the same events
}

}  // namespace
}  // namespace cl
