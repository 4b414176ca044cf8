#pragma once

#include <string>
#include <vector>

#include "app/installation.h"
#include "platform/engine/scene_object.h"
#include "platform/services/mobile_ads.h"
#include "platform/ui/ui.h"
#include "services/ads_controller.h"
#include "services/remote_config_ads_data.h"
#include "support/services_fixture.h"

namespace cl::test {

// The game installed on a temporary data folder with the run's ads controller made from its
// template, on the simulated network of the services environment (the defaults: network,
// consent not required, every request filled after 0.3 s).
class AdsTest : public ServicesTest {
 protected:
  AdsTest() { setUp(); }
  void setUp() {
    GameSetup setup;
    setup.dataDir = data;
    installGame(engine(), setup);
    ASSERT_TRUE(engine().loadSceneFromText("Ads", R"({"objects": [{"prefab": "AdsController"}]})"));
    step();  // its start: the device's values
  }
  // A fresh program run on the same data folder.
  void restart() {
    ServicesTest::restart();
    setUp();
  }
  AdsController& ads() { return *AdsController::Instance(engine()); }
  RemoteConfigAdsData& switches() { return *ads().remoteConfigAdsData; }
  // Starts the advertisements as the services chain does and waits for the library.
  void startAds() {
    ads().Initialize();
    advance(0.5);
    ASSERT_TRUE(ads().isAdmobInitialized);
  }
  // After the first requests: every unit with something loaded.
  void startAndLoadAll() {
    startAds();
    ads().RequestRewardBasedVideo();
    ads().RequestBannerNative();
    advance(1.0);
  }
  std::vector<std::string> records(AdKind unit) {
    std::vector<std::string> out;
    for (const auto& r : MobileAds::of(engine()).records())
      if (r.unit == unit) out.push_back(r.event);
    return out;
  }
  int count(AdKind unit, const std::string& event) {
    int n = 0;
    for (const std::string& e : records(unit)) n += e == event ? 1 : 0;
    return n;
  }
  bool shown(const std::string& path) {
    SceneObject* o = engine().find(path);
    return o && o->activeInHierarchy();
  }
  bool click(const std::string& path) {
    std::string error;
    bool ok = clickPath(engine(), path, error);
    EXPECT_TRUE(ok) << path << ": " << error;
    return ok;
  }
  bool curtainUp(const Ref<SceneObject>& curtain) { return curtain && curtain->activeSelf(); }
  int plainLinesWith(std::string_view text) const {
    int n = 0;
    for (const LogLine& line : engine_->log().lines())
      if (line.level == LogLevel::Plain && line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  static constexpr const char* kCloseAd = "/Platform/FullScreenAd/Close";
};

}  // namespace cl::test
