/*
 * Loads one full-screen advertisement, keeps it in the slot the derived class provides through
 * kept(), and reacts to its events. A successful load stores the advertisement, calls onLoaded and
 * then connects the handlers; closing it lowers the curtain and, if it is used up, starts the next
 * LoadAd. Answers and events may arrive after the unit is gone, so each callback first resolves a
 * Ref and does nothing when that is null.
 */
#include "services/full_screen_ad_unit.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/services/full_screen_ad.h"
#include "services/ads_controller.h"

namespace cl {

void FullScreenAdUnit::LoadAd() {
  // texts_ is a reference to what the derived class passed in, so that object must outlive the
  // unit.
  log().plain(texts_.loading);
  Ref<FullScreenAdUnit> self(this);
  FullScreenAd::load(engine(), kind_, _adUnitId, AdRequest{},
                     [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                       FullScreenAdUnit* unit = self.get();
                       if (!unit) return;
                       const Texts& t = unit->texts_;
                       // Both failure exits leave the slot as it was, so an earlier advertisement
                       // stays kept.
                       if (error) {
                         unit->log().error(std::string(t.prefix) +
                                           " failed to load an ad with error : " + error->text());
                         return;
                       }
                       if (!ad) {
                         unit->log().error(t.unexpected);
                         return;
                       }
                       unit->log().plain(std::string(t.prefix) +
                                         " loaded with response : " + ad->getResponseInfo().text());
                       unit->kept() = ad;  // the earlier one is not destroyed first
                       unit->onLoaded();
                       // Handlers belong to the advertisement, not to the unit, so each loaded one
                       // is connected anew.
                       unit->listen(*ad);
                     });
}

SceneObject* FullScreenAdUnit::curtain() const {
  AdsController* ads = AdsController::Instance(engine());
  if (!ads) return nullptr;
  switch (kind_) {
    case AdKind::AppOpen:
      return ads->_OpenAppLoadingScreen.get();
    case AdKind::Interstitial:
      return ads->_LoadingScreen.get();
    // Rewarded, and any kind not named above.
    default:
      return ads->_RewardedLoading.get();
  }
}

void FullScreenAdUnit::lowerCurtain() const {
  if (SceneObject* c = curtain()) AdsController::lower(Ref<SceneObject>(c));
}

bool FullScreenAdUnit::holdsShowable() {
  return kept() && kept()->canShowAd();
}

// Not the opposite of holdsShowable: with an empty slot both are false.
bool FullScreenAdUnit::holdsUnshowable() {
  return kept() && !kept()->canShowAd();
}

void FullScreenAdUnit::listen(FullScreenAd& ad) {
  Ref<FullScreenAdUnit> self(this);
  const std::string prefix = texts_.prefix;
  ad.OnAdPaid.add([self, prefix](AdValue value) {
    // The amount is logged unscaled: 2500 and USD give "paid 2500 USD."
    if (FullScreenAdUnit* unit = self.get())
      unit->log().plain(prefix + " paid " + std::to_string(value.valueMicros) + " " +
                        value.currencyCode + ".");
  });
  ad.OnAdImpressionRecorded.add([self, prefix] {
    if (FullScreenAdUnit* unit = self.get()) unit->log().plain(prefix + " recorded an impression.");
  });
  ad.OnAdClicked.add([self, prefix] {
    if (FullScreenAdUnit* unit = self.get()) unit->log().plain(prefix + " was clicked.");
  });
  ad.OnAdFullScreenContentOpened.add([self, prefix] {
    FullScreenAdUnit* unit = self.get();
    if (!unit) return;
    if (unit->kind_ == AdKind::Interstitial) unit->lowerCurtain();
    unit->log().plain(prefix + " full screen content opened.");
  });
  ad.OnAdFullScreenContentClosed.add([self, prefix] {
    FullScreenAdUnit* unit = self.get();
    if (!unit) return;
    unit->log().plain(prefix + " full screen content closed.");
    unit->lowerCurtain();
    // Nothing is loaded when the slot is empty or already holds an advertisement that can be
    // shown, such as one loaded meanwhile.
    if (unit->holdsUnshowable()) unit->LoadAd();
  });
  ad.OnAdFullScreenContentFailed.add([self, prefix](AdError error) {
    FullScreenAdUnit* unit = self.get();
    if (!unit) return;
    unit->lowerCurtain();
    unit->log().error(prefix + " failed to open full screen content with error : " + error.text());
  });
}

}  // namespace cl
