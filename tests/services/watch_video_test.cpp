/*
 * Presses a button that carries the WatchVideo widget and counts how often its reward operation
 * runs, first without an advertisement side and then with a fake one. A press raises the curtain,
 * the video follows after a real-time wait, and the reward is paid when the fake reports it as
 * earned.
 */
#include <gtest/gtest.h>

#include "app/installation.h"
#include "platform/engine/reflection.h"
#include "platform/ui/button.h"
#include "services/watch_video.h"
#include "support/engine_fixture.h"
#include "support/fake_ads.h"

namespace cl {
namespace {

class Rewarded : public Behaviour {
 public:
  int paid = 0;
  void Pay() { ++paid; }
  static void reflect(TypeBuilder<Rewarded>& t) { t.method("Pay", &Rewarded::Pay); }
};

class WatchVideoTest : public test::EngineTest {
 protected:
  WatchVideoTest() {
    installGame(engine(), GameSetup{});
    // Registered before a scene is loaded, because the scene text names this type and binds the
    // reward to its "Pay" operation.
    engine().types().add<Rewarded>("Rewarded");
  }
  // A button with the widget whose reward pays the object's Rewarded.
  void build() {
    ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [{"name": "Ads", "components": [
      {"type": "Button"}, {"type": "Rewarded"},
      {"type": "WatchVideo", "RewadFunction": [{"target": "@/Ads", "operation": "Pay"}]}]}]})"));
    step();
    rewarded = engine().find("/Ads")->getComponent<Rewarded>();
    button = engine().find("/Ads")->getComponent<Button>();
  }
  Rewarded* rewarded = nullptr;
  Button* button = nullptr;
};

TEST_F(WatchVideoTest, WithoutAnAdvertisementSideAPressPaysNothing) {
  build();
  button->click();
  advance(5);
  EXPECT_EQ(rewarded->paid, 0);
}

TEST_F(WatchVideoTest, PaysOnlyOnceTheVideoWasWatchedToTheEnd) {
  auto fake = std::make_unique<test::FakeAds>();
  // Taken before the move: the engine then owns the object, and this reference stays valid.
  test::FakeAds& ads = *fake;
  engine().addSubsystem<AdsGate>(std::move(fake));  // found as the advertisement side
  ads.engine = &engine();
  build();

  ads.rewardedReady = false;
  button->click();
  advance(5);
  // The wait would have been long enough for a curtain to end, so nothing was started.
  EXPECT_EQ(ads.rewardedShows, 0);

  ads.rewardedReady = true;
  engine().setTimeScale(0.0f);  // the curtain waits in real time, also behind a stopped game
  button->click();
  EXPECT_EQ(ads.rewardedCurtains, 1);
  // 2.9 s and then 0.2 s more put the show between 2.9 and 3.1 s after the press.
  advance(2.9);
  EXPECT_EQ(ads.rewardedShows, 0);
  advance(0.2);
  EXPECT_EQ(ads.rewardedShows, 1);
  EXPECT_EQ(rewarded->paid, 0);
  ads.earn();
  EXPECT_EQ(rewarded->paid, 1);
}

}  // namespace
}  // namespace cl
