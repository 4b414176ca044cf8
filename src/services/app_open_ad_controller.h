#pragma once

#include <chrono>
#include <memory>

#include "platform/services/ad_types.h"
#include "platform/services/mobile_ads.h"
#include "services/full_screen_ad_unit.h"

namespace cl {

// The app-open unit: an advertisement loaded ahead and shown when the game comes back to the
// foreground (unless a full-screen panel is up), valid for 4 hours from its load.
class AppOpenAdController : public FullScreenAdUnit {
 public:
  static constexpr std::chrono::hours TIMEOUT{4};
  MobileAds::Clock::time_point _expireTime{};
  std::shared_ptr<FullScreenAd> _appOpenAd;

  AppOpenAdController();
  static void reflect(TypeBuilder<AppOpenAdController>& t);

  void onDestroy() override;

  // Listens to the application's state changes, then loads.
  void OnAppStateRegister();
  void OnAppStateChanged(AppState state);
  void ShowAd();

 protected:
  std::shared_ptr<FullScreenAd>& kept() override { return _appOpenAd; }
  void onLoaded() override;

 private:
  Routine showAfterCurtain();
  int appStateListener_ = 0;
};

}  // namespace cl
