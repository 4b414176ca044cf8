/*
 * Gives the base unit the interstitial's kind, texts and unit id, and adds the showing.
 */
#include "services/interstitial_ad_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/services/full_screen_ad.h"
#include "services/ad_unit_ids.h"

namespace cl {

namespace {
const FullScreenAdUnit::Texts kTexts{
    "Interstitial ad", "Loading interstitial ad.",
    "Unexpected error: Interstitial load event fired with null ad and null error.",
    "Showing interstitial ad.", "Interstitial ad is not ready yet."};
}  // namespace

InterstitialAdController::InterstitialAdController()
    : FullScreenAdUnit(AdKind::Interstitial, kTexts, adUnitId(AdKind::Interstitial)) {}

void InterstitialAdController::reflect(TypeBuilder<InterstitialAdController>& t) {
  using U = InterstitialAdController;
  // The address of an inherited member has the base's type, so the casts turn it into a member of
  // U; the one on LoadAd also picks the form without arguments.
  t.field("_adUnitId", static_cast<std::string U::*>(&U::_adUnitId))
      .method("LoadAd", static_cast<void (U::*)()>(&U::LoadAd))
      .method("ShowAd", &U::ShowAd);
}

void InterstitialAdController::ShowAd() {
  // The dereference of _interstitialAd below rests on this check, as the pointer is empty until an
  // ad is stored in it.
  if (holdsShowable()) {
    log().plain(texts().showing);
    _interstitialAd->show();
    return;
  }
  lowerCurtain();
  LoadAd();
  log().error(texts().notReady);
}

}  // namespace cl
