/*
 * Holds an app-open advertisement loaded ahead and shows it when the application returns to the
 * foreground. Registration adds a state listener and asks for the first load; each later
 * Foreground state leads to ShowAd. That either starts the routine which raises the curtain and
 * shows two seconds later, or asks for a new load. The expiry stamped on loading and the test
 * before showing read the same clock.
 */
#include "services/app_open_ad_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/reflection.h"
#include "platform/services/full_screen_ad.h"
#include "services/ad_unit_ids.h"
#include "services/ads_controller.h"

namespace cl {

namespace {
const FullScreenAdUnit::Texts kTexts{
    "App open ad", "Loading app open ad.",
    "Unexpected error: App open ad load event fired with  null ad and null error.",
    "Showing app open ad.", "App open ad is not ready yet."};
}  // namespace

AppOpenAdController::AppOpenAdController()
    : FullScreenAdUnit(AdKind::AppOpen, kTexts, adUnitId(AdKind::AppOpen)) {}

void AppOpenAdController::reflect(TypeBuilder<AppOpenAdController>& t) {
  using U = AppOpenAdController;
  t.field("_adUnitId", static_cast<std::string U::*>(&U::_adUnitId))
      .method("LoadAd", static_cast<void (U::*)()>(&U::LoadAd))
      .method("ShowAd", &U::ShowAd)
      .method("OnAppStateRegister", &U::OnAppStateRegister);
}

void AppOpenAdController::onDestroy() {
  // The listener list belongs to the ads service and would otherwise keep this entry; a handle of
  // 0 means none is registered.
  if (appStateListener_) MobileAds::of(engine()).appStateChanged.remove(appStateListener_);
  appStateListener_ = 0;
}

void AppOpenAdController::OnAppStateRegister() {
  MobileAds& ads = MobileAds::of(engine());
  // One listener however often the unit is registered: one show per return.
  if (appStateListener_) ads.appStateChanged.remove(appStateListener_);
  // The callback reaches the unit through a Ref and tests it, so a state change that finds no unit
  // does nothing.
  Ref<AppOpenAdController> self(this);
  appStateListener_ = ads.appStateChanged.add([self](AppState state) {
    if (AppOpenAdController* unit = self.get()) unit->OnAppStateChanged(state);
  });
  LoadAd();
}

void AppOpenAdController::OnAppStateChanged(AppState state) {
  const bool another = AdsController::isAnyAdShowing;
  log().plain("App State changed to : " + std::string(enumName(state)) +
              " IS Another Ad open : " + (another ? "True" : "False"));
  if (state == AppState::Foreground && !another) ShowAd();
}

void AppOpenAdController::ShowAd() {
  // The comparison is strict: an advertisement loaded at 10:00 passes until just before 14:00 and
  // is refused at 14:00 itself.
  if (holdsShowable() && MobileAds::of(engine()).now() < _expireTime) {
    startRoutine(showAfterCurtain());
    log().plain(texts().showing);
    return;
  }
  // This call does not wait for the load it starts, so the fresh advertisement serves a later
  // call.
  LoadAd();
  if (holdsUnshowable()) lowerCurtain();
  log().error(texts().notReady);
}

void AppOpenAdController::onLoaded() {
  _expireTime = MobileAds::of(engine()).now() + TIMEOUT;
}

Routine AppOpenAdController::showAfterCurtain() {
  if (AdsController* ads = AdsController::Instance(engine()))
    AdsController::raise(ads->_OpenAppLoadingScreen);
  co_await waitRealSeconds(2.0f);
  // The pointer is read only after the wait, since the kept advertisement may have changed
  // meanwhile; the local copy keeps it alive during show().
  if (std::shared_ptr<FullScreenAd> ad = _appOpenAd) ad->show();
}

}  // namespace cl
